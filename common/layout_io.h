// Lines by layout on a unit (a text file or the console): layout writes,
// message lines and layout reads. The walk itself is layout_walk.h's.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string_view>

#include "common/fatal.h"
#include "common/layout.h"
#include "common/limits.h"
#include "common/value.h"

namespace lake {

void write(int unit, const Layout& layout, std::span<const Value> values,
           std::source_location here = std::source_location::current());
inline void write(int unit, const Layout& layout, std::initializer_list<Value> values = {},
                  std::source_location here = std::source_location::current()) {
  write(unit, layout, std::span<const Value>(values.begin(), values.size()), here);
}
// The single line goes into `text`, blank-padded; no control character, no line end.
void write_text(std::span<char> text, const Layout& layout, std::initializer_list<Value> values,
                std::source_location here = std::source_location::current());

// A line written without a layout (console or output file): its texts one
// after the other; on the screen a text that would end beyond column 80
// starts a new line, unless it is the first of its line.
void message(int unit, std::initializer_list<std::string_view> texts,
             std::source_location here = std::source_location::current());

enum class OnBadField : std::uint8_t { Fatal, Branch };
// Reads one line into the items. Returns false only when on_bad == Branch and
// a field held a character it does not take. End of input is always fatal.
bool read(int unit, const Layout& layout, std::initializer_list<Item> items, OnBadField on_bad = OnBadField::Fatal,
          std::source_location here = std::source_location::current());

}  // namespace lake

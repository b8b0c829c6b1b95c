// The layout walk apart from units: editing values into lines, and splitting
// a line into items. layout_io.cpp connects these to files and the console.
#pragma once

#include <source_location>
#include <span>
#include <string_view>

#include "common/layout.h"
#include "common/value.h"

namespace lake {

// Receives the finished lines of one layout write.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // chars: the line's characters; dollar: a $ was carried out in the line.
  virtual void line(std::string_view chars, bool dollar) = 0;
};

// Longest line one layout write can build; layouts that could pass it are refused.
inline constexpr std::size_t kMaxLine = 4096;

// Carries out the layout with the values; every finished line goes to sink.
// A real that is not finite under I or F is the fatal NonFinite error.
void walk_write(const Layout& layout, std::span<const Value> values, LineSink& sink,
                std::source_location here = std::source_location::current());

// One field of the walk: its width for v (A without a width: the text's
// length), and v edited into it at `out` as the walk edits it. A real that is
// not finite under I or F is the fatal NonFinite error at `here`.
std::size_t field_width(const LayoutItem& field, const Value& v);
void edit_field(char* out, const LayoutItem& field, const Value& v, const std::source_location& here);

struct ParseResult {
  bool ok;     // false: a field held a character it does not take
  int column;  // columns of the line taken so far (where the bad field was met)
};

// Reads the fields of one line into the items (beyond the line: blanks).
ParseResult parse_line(std::string_view line, const Layout& layout, std::span<const Item> items);

}  // namespace lake

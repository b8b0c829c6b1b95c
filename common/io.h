// The operations the programs call, by unit number: record files, text files,
// the console, layout writes and reads, message lines.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string_view>

#include "common/file_name.h"
#include "common/layout.h"
#include "common/value.h"

namespace lake {

inline constexpr int kConsole = -1;  // the console, shown as "*"

using Here = std::source_location;

// ---- record files -------------------------------------------------------

// One destination of a record read: bytes of the caller's storage, copied
// as they stand (little-endian on disk and here).
struct Field {
  void* dst;
  std::size_t size;
  Field(std::uint8_t& v) : dst(&v), size(1) {}
  Field(std::int8_t& v) : dst(&v), size(1) {}
  Field(std::int16_t& v) : dst(&v), size(2) {}
  Field(std::int32_t& v) : dst(&v), size(4) {}
  Field(float& v) : dst(&v), size(4) {}
  Field(std::span<char> t) : dst(t.data()), size(t.size()) {}
  Field(std::span<std::uint8_t> b) : dst(b.data()), size(b.size()) {}
  Field(void* p, std::size_t n) : dst(p), size(n) {}
};

void open_record_file(int unit, std::string_view name, std::int32_t record_length, Here here = Here::current());
// Opens with 256-byte records, reads the stored record length, reopens with it.
std::int16_t open_record_file_two_step(int unit, std::string_view name, Here here = Here::current());
void read_record(int unit, std::int32_t record, std::span<const Field> fields, Here here = Here::current());
inline void read_record(int unit, std::int32_t record, std::initializer_list<Field> fields,
                        Here here = Here::current()) {
  read_record(unit, record, std::span<const Field>(fields.begin(), fields.size()), here);
}

// ---- text files ---------------------------------------------------------

enum class Disposition : std::uint8_t { Keep, Delete };

// Existing file open with an error branch: false when it cannot be opened.
bool open_existing(int unit, std::string_view name, Here here = Here::current());
void create_new(int unit, std::string_view name, Here here = Here::current());
// Open as existing; if that worked, close with deletion; create anew.
void replace_output_file(int unit, std::string_view name, Here here = Here::current());
void rewind_unit(int unit, Here here = Here::current());
// Closes any unit (record file or text file); a unit not open: nothing.
void close_unit(int unit, Disposition disposition = Disposition::Keep, Here here = Here::current());

// ---- layouts ------------------------------------------------------------

void write(int unit, const Layout& layout, std::span<const Value> values, Here here = Here::current());
inline void write(int unit, const Layout& layout, std::initializer_list<Value> values = {},
                  Here here = Here::current()) {
  write(unit, layout, std::span<const Value>(values.begin(), values.size()), here);
}
// The single line goes into `text`, blank-padded; no control character, no line end.
void write_text(std::span<char> text, const Layout& layout, std::initializer_list<Value> values,
                Here here = Here::current());

// A line written without a layout (console or output file).
void message(int unit, std::initializer_list<std::string_view> texts, Here here = Here::current());

enum class OnBadField : std::uint8_t { Fatal, Branch };
// Reads one line into the items. Returns false only when on_bad == Branch and
// a field held a character it does not take. End of input is always fatal.
bool read(int unit, const Layout& layout, std::initializer_list<Item> items,
          OnBadField on_bad = OnBadField::Fatal, Here here = Here::current());

}  // namespace lake

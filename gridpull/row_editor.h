// The value rows of the two daily tables, edited without the layout walk:
// they are nearly all of the extract file. Each field's text is made once
// per 16-bit value by the general edit routines and copied from then on, so
// a row has exactly the characters the walk would give it. Also the
// gridpoint rows: the scratch file's lines and the location and/or
// bathymetry table, each field edited by the general edit routines.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <source_location>
#include <span>
#include <string_view>

#include "common/fatal.h"
#include "gridpull/run_state.h"

namespace gridpull {

// The layouts these rows follow; the walk with them is the reference.
// Water temperature: the row number, then each value / 100 as a 32-bit real.
inline constexpr std::string_view kTemperatureRowLayout = "I5, 1X, 11F6.2";
// Ice cover: the row number, then each percentage.
inline constexpr std::string_view kIceRowLayout = "I5, 1X, 11I6";

enum class RowKind : std::uint8_t { Temperature, Ice };

class ValueRowEditor {
 public:
  static constexpr std::size_t kNumberWidth = 5;
  static constexpr std::size_t kFieldWidth = 6;
  static constexpr std::size_t kMaxLine = kNumberWidth + 1 + kGroupDays * kFieldWidth;
  // Fields are copied 8 bytes at a time: the room a row is edited into has
  // 2 bytes more than the longest row (where the line end goes).
  static constexpr std::size_t kRoom = kMaxLine + 2;

  explicit ValueRowEditor(RowKind kind);

  // Edits into out[0, kRoom) the row: `row` under I5, a blank, then the
  // fields of value(0) .. value(count - 1), count at most kGroupDays.
  // Returns its length.
  template <class ValueAt>
  std::size_t edit(char* out, std::int32_t row, std::size_t count, ValueAt value);
  // The same row of the values, as text valid until the next call.
  std::string_view edit(std::int32_t row, std::span<const std::int16_t> values);

 private:
  // A field's characters and 2 spare bytes, so that a copy is one 8-byte
  // move; a first byte 0 (never a field character) marks one not made yet.
  using Slot = std::array<char, 8>;
  // One slot per 16-bit value: the index can never be out of range.
  using Texts = std::array<Slot, 65536>;

  static const Slot& number(std::int32_t row);
  const Slot& text(std::int16_t value);
  const Slot& make_text(Slot& slot, std::int16_t value) const;

  RowKind kind_;
  Texts& texts_;
  std::array<char, kRoom> line_{};
};

// The field text of one value as the general edit routines make it: F6.2 of
// value / 100 as a 32-bit real, or I6 of the value.
std::array<char, ValueRowEditor::kFieldWidth> field_text(RowKind kind, std::int16_t value);

// The value rows of a day group, rows 1 to code_count of value table columns
// 1 to `columns`, to the extract file.
void write_value_rows(RowKind kind, const RunState& s, std::int32_t columns, std::int32_t code_count);

// ---- the gridpoint rows ---------------------------------------------------------

// The scratch file's lines: the gridpoint number, its latitude and longitude.
inline constexpr std::string_view kScratchLineLayout = "I5, 2F6.2";
// The table rows: the row number, then the location and/or the depth.
inline constexpr std::string_view kLocationRowLayout = "I5, 2F6.2";
inline constexpr std::string_view kBathymetryRowLayout = "I5, I5";
inline constexpr std::string_view kBothRowLayout = "I5, 2F6.2, I5";

// Room for the longest of these rows and its line end.
inline constexpr std::size_t kGridpointRowRoom = 5 + 2 * 6 + 5 + 2;

// Each edits its row into `out` (kGridpointRowRoom bytes: fields are copied
// 8 bytes at a time) and returns its length. A latitude or longitude that is not finite is the fatal NonFinite
// error at `here`, as the walk makes it, before any character is edited.
std::size_t edit_location_row(char* out, std::int32_t number, float latitude, float longitude,
                              std::source_location here = std::source_location::current());
std::size_t edit_both_row(char* out, std::int32_t number, float latitude, float longitude, std::int16_t depth,
                          std::source_location here = std::source_location::current());
std::size_t edit_bathymetry_row(char* out, std::int32_t number, std::int16_t depth);

// A scratch line as the scratch lines are made: exactly 17 characters, I5
// of blanks, an optional "-" and digits, then two F6.2 fields of blanks, an
// optional "-", digits, the point and two decimals. Gives what the general
// reader gives with kScratchLineLayout; false for any other line.
bool parse_scratch_line(std::string_view line, std::int32_t& number, float& latitude, float& longitude);

// The next line of the scratch file read as lake::read reads it with
// kScratchLineLayout: the same values, column and faults; a line not of the
// form above goes to the general reader.
void read_scratch_line(int unit, std::int32_t& number, float& latitude, float& longitude,
                       std::source_location here = std::source_location::current());

template <class ValueAt>
std::size_t ValueRowEditor::edit(char* out, std::int32_t row, std::size_t count, ValueAt value) {
  if (count > kGroupDays) {
    lake::fatal(lake::ErrorKind::Subscript);
  }
  std::memcpy(out, number(row).data(), sizeof(Slot));
  char* field = out + kNumberWidth + 1;
#pragma GCC unroll 11
  for (std::size_t k = 0; k < count; ++k) {
    std::memcpy(field, text(value(k)).data(), sizeof(Slot));
    field += kFieldWidth;
  }
  // The 1X blank is there only when a field follows it.
  return count == 0 ? kNumberWidth : kNumberWidth + 1 + count * kFieldWidth;
}

inline const ValueRowEditor::Slot& ValueRowEditor::text(std::int16_t value) {
  Slot& slot = texts_[static_cast<std::uint16_t>(value)];
  return slot[0] != 0 ? slot : make_text(slot, value);
}

}  // namespace gridpull

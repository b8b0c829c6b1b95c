#include "gridpull/row_editor.h"

#include <cmath>

#include "common/checked.h"
#include "common/edit.h"
#include "common/format.h"
#include "common/io.h"

namespace gridpull {
namespace {

// Pages are touched only for the values that occur.
std::array<std::array<char, 8>, 65536> g_temperature_texts;
std::array<std::array<char, 8>, 65536> g_ice_texts;

// The I5 and the blank of each row number a table can have; any other
// number is edited each time, into a slot of its own.
std::array<std::array<char, 8>, kMaxPoints + 1> g_row_numbers;
std::array<char, 8> g_other_number;

constexpr int kRowNumberWidth = 5;  // I5

const std::array<char, 8>& make_number(std::array<char, 8>& slot, std::int32_t row) {
  lake::edit_integer(slot.data(), row, kRowNumberWidth);
  slot[kRowNumberWidth] = ' ';
  return slot;
}

// A row number's I5 and a blank, valid until the next call.
const std::array<char, 8>& number_text(std::int32_t row) {
  if (row >= 0 && row <= kMaxPoints) {
    std::array<char, 8>& slot = g_row_numbers[static_cast<std::size_t>(row)];
    return slot[0] != 0 ? slot : make_number(slot, row);
  }
  return make_number(g_other_number, row);
}

// Under F6.2 a latitude's or longitude's text depends only on its sign and
// its hundredths, rounded as edit_real_f rounds them; above 99999 hundredths
// and below -9999 it does not fit. Each text is made once, by edit_real_f,
// when first met: 0 first while not made.
constexpr int kDegreesWidth = 6;  // F6.2
constexpr int kDegreesDecimals = 2;
constexpr std::int32_t kLowestHundredths = -9999;
constexpr std::int32_t kHighestHundredths = 99999;
std::array<std::array<char, 8>, kHighestHundredths - kLowestHundredths + 1> g_degree_texts;

// F6.2 of a finite x at `out`, which has 8 bytes of room.
char* edit_degrees(char* out, float x) {
  // 24 + 7 bits: exact in double, and rounded as edit_real_f does.
  const double scaled = std::fabs(static_cast<double>(x)) * 100.0;
  if (scaled < kHighestHundredths + 0.5) {
    const auto n = static_cast<std::int32_t>(scaled + 0.5);
    const std::int32_t key = x < 0 ? -n : n;
    if (key >= kLowestHundredths) {
      std::array<char, 8>& slot = g_degree_texts[static_cast<std::size_t>(key - kLowestHundredths)];
      if (slot[0] == 0) {
        lake::edit_real_f(slot.data(), x, kDegreesWidth, kDegreesDecimals);
      }
      std::memcpy(out, slot.data(), slot.size());
      return out + kDegreesWidth;
    }
  }
  return lake::edit_real_f(out, x, kDegreesWidth, kDegreesDecimals);
}

}  // namespace

std::array<char, ValueRowEditor::kFieldWidth> field_text(RowKind kind, std::int16_t value) {
  constexpr int w = static_cast<int>(ValueRowEditor::kFieldWidth);
  std::array<char, ValueRowEditor::kFieldWidth> text{};
  if (kind == RowKind::Temperature) {
    // Always finite, and never a fault: a 16-bit value / 100.
    lake::edit_real_f(text.data(), lake::to_real32(lake::fdiv(value, 100)), w, 2);
  } else {
    lake::edit_integer(text.data(), value, w);
  }
  return text;
}

ValueRowEditor::ValueRowEditor(RowKind kind)
    : kind_(kind), texts_(kind == RowKind::Temperature ? g_temperature_texts : g_ice_texts) {}

std::string_view ValueRowEditor::edit(std::int32_t row, std::span<const std::int16_t> values) {
  return {line_.data(), edit(line_.data(), row, values.size(), [&](std::size_t k) { return values[k]; })};
}

const ValueRowEditor::Slot& ValueRowEditor::number(std::int32_t row) { return number_text(row); }

const ValueRowEditor::Slot& ValueRowEditor::make_text(Slot& slot, std::int16_t value) const {
  const auto t = field_text(kind_, value);
  std::memcpy(slot.data(), t.data(), t.size());
  return slot;
}

namespace {

constexpr int kDepthWidth = 5;  // I5

// I5 of a row number at `out`, which has 8 bytes of room.
char* edit_number(char* out, std::int32_t number) {
  std::memcpy(out, number_text(number).data(), 8);
  return out + kRowNumberWidth;
}

// I5, 2F6.2: what the walk does field by field, its finiteness test first.
char* edit_location(char* out, std::int32_t number, float latitude, float longitude, std::source_location here) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
    lake::fatal(lake::ErrorKind::NonFinite, here);
  }
  out = edit_number(out, number);
  out = edit_degrees(out, latitude);
  return edit_degrees(out, longitude);
}

}  // namespace

std::size_t edit_location_row(char* out, std::int32_t number, float latitude, float longitude,
                              std::source_location here) {
  return static_cast<std::size_t>(edit_location(out, number, latitude, longitude, here) - out);
}

std::size_t edit_both_row(char* out, std::int32_t number, float latitude, float longitude, std::int16_t depth,
                          std::source_location here) {
  char* at = edit_location(out, number, latitude, longitude, here);
  return static_cast<std::size_t>(lake::edit_integer(at, depth, kDepthWidth) - out);
}

std::size_t edit_bathymetry_row(char* out, std::int32_t number, std::int16_t depth) {
  char* at = edit_number(out, number);
  return static_cast<std::size_t>(lake::edit_integer(at, depth, kDepthWidth) - out);
}

namespace {

constexpr std::size_t kScratchLineSize = 5 + 2 * 6;
const lake::Layout kScratchLine(kScratchLineLayout);

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Blanks, an optional "-", then at least one digit, to the field's end.
bool signed_digits(std::string_view field, bool& negative, std::int32_t& value) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') {
    ++i;
  }
  negative = i < field.size() && field[i] == '-';
  i += negative ? 1 : 0;
  if (i == field.size()) {
    return false;
  }
  value = 0;
  for (; i < field.size(); ++i) {
    if (!is_digit(field[i])) {
      return false;
    }
    value = value * 10 + (field[i] - '0');
  }
  return true;
}

bool scratch_integer(std::string_view field, std::int32_t& out) {
  bool negative = false;
  std::int32_t value = 0;
  if (!signed_digits(field, negative, value)) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

bool scratch_real(std::string_view field, float& out) {
  bool negative = false;
  std::int32_t whole = 0;
  if (field[3] != '.' || !is_digit(field[4]) || !is_digit(field[5]) ||
      !signed_digits(field.substr(0, 3), negative, whole)) {
    return false;
  }
  // As the reader forms it: every digit in the mantissa, in extended
  // precision scaled by the two decimals, then rounded to 32 bits once.
  const std::int32_t hundredths = whole * 100 + (field[4] - '0') * 10 + (field[5] - '0');
  lake::xreal value = static_cast<lake::xreal>(hundredths);
  if (hundredths != 0) {
    value = value / 100.0L;
  }
  out = static_cast<float>(negative ? -value : value);
  return true;
}

}  // namespace

bool parse_scratch_line(std::string_view line, std::int32_t& number, float& latitude, float& longitude) {
  std::int32_t n = 0;
  float lat = 0, lon = 0;
  if (line.size() != kScratchLineSize || !scratch_integer(line.substr(0, 5), n) ||
      !scratch_real(line.substr(5, 6), lat) || !scratch_real(line.substr(11, 6), lon)) {
    return false;
  }
  number = n;
  latitude = lat;
  longitude = lon;
  return true;
}

void read_scratch_line(int unit, std::int32_t& number, float& latitude, float& longitude, std::source_location here) {
  const lake::LineParser quick = [](std::string_view line, std::span<const lake::Item> items) {
    return parse_scratch_line(line, items[0].i32(), items[1].f32(), items[2].f32());
  };
  lake::read(unit, kScratchLine, {number, latitude, longitude}, quick, lake::OnBadField::Fatal, here);
}

void write_value_rows(RowKind kind, const RunState& s, std::int32_t columns, std::int32_t code_count) {
  std::array<const std::int16_t*, kGroupDays> column{};
  for (std::int32_t k = 1; k <= columns; ++k) {
    column[static_cast<std::size_t>(k - 1)] = s.value_table.run(1, k, code_count);
  }
  ValueRowEditor editor(kind);
  lake::LineWriter out(kExtractUnit);
  const auto rows = [&](std::size_t days) {
    for (std::int32_t j = 0; j < code_count; ++j) {
      char* room = out.begin_line(ValueRowEditor::kRoom);
      out.end_line(editor.edit(room, j + 1, days, [&](std::size_t k) { return column[k][j]; }));
    }
  };
  // Nearly every group is whole: its rows are edited with the count fixed.
  if (columns == kGroupDays) {
    rows(kGroupDays);
  } else {
    rows(static_cast<std::size_t>(columns));
  }
}

}  // namespace gridpull

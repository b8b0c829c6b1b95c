// The ice cover pass: the ice cover classes of the byte codes as percentages.
#include <array>

#include "common/layout_io.h"
#include "common/row_plan.h"
#include "gridpull/daily_pass.h"
#include "gridpull/layouts.h"

namespace gridpull {
namespace {

const lake::Layout kHeading(layouts::kIceHeading);
// Nearly all of the extract file: written through a plan of the layout.
const lake::RowPlan kValueRow(layouts::kIceRow);

void heading(RunState& s) {
  const std::string_view title(s.header.title.data(), s.header.title.size());
  // Twice, as the stored extract files have it.
  lake::write(kExtractUnit, kHeading, {title, s.header.point_count});
  lake::write(kExtractUnit, kHeading, {title, s.header.point_count});
}

void rows(RunState& s, std::int32_t columns, std::int32_t code_count) {
  // The row number, then each percentage.
  write_value_rows(s, columns, code_count, kValueRow, [](std::int16_t v) { return v; });
}

// The extract file ends with the last value row; the console gets the line
// that closes the series of progress lines.
void trailer(RunState&) { lake::message(lake::kConsole, {}); }

constexpr PassDescription kIceCover{
    heading, "Ice Cover", false, convert_ice_column, rows, trailer,
};

}  // namespace

std::int16_t ice_percentage(std::uint8_t code) {
  if (code >= 1 && code <= 10) {
    return static_cast<std::int16_t>((code - 11) * -10);
  }
  return 0;
}

void convert_ice_column(RunState& s, std::int32_t column, std::int32_t code_count) {
  // Every byte code's percentage, so the loop has no branch on the data.
  static const std::array<std::int16_t, 256> kPercentage = [] {
    std::array<std::int16_t, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c) t[c] = ice_percentage(static_cast<std::uint8_t>(c));
    return t;
  }();
  const std::uint8_t* codes = s.code_table.run(1, column, code_count);
  std::int16_t* values = s.value_table.run(1, column, code_count);
  for (std::int32_t j = 0; j < code_count; ++j) {
    values[j] = kPercentage[codes[j]];
  }
}

void ice_cover_pass(RunState& s) { daily_pass(s, kIceCover); }

}  // namespace gridpull

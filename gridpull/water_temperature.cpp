// The water temperature pass: temperatures in degrees with two decimals and
// the day statistics as the data base stores them.
#include <array>
#include <span>

#include "common/checked.h"
#include "common/layout_io.h"
#include "common/row_plan.h"
#include "gridpull/daily_pass.h"
#include "gridpull/layouts.h"

namespace gridpull {
namespace {

const lake::Layout kHeading(layouts::kTemperatureHeading);
const lake::Layout kStatisticsRow(layouts::kStatisticsRow);
// Nearly all of the extract file: written through a plan of the layout.
const lake::RowPlan kValueRow(layouts::kTemperatureRow);
const lake::Layout kTrailer(layouts::kTemperatureTrailer);

void heading(RunState& s) {
  const std::string_view title(s.header.title.data(), s.header.title.size());
  // Twice, as the stored extract files have it.
  lake::write(kExtractUnit, kHeading, {title, s.header.point_count});
  lake::write(kExtractUnit, kHeading, {title, s.header.point_count});
}

void statistics_row(std::string_view label, lake::Table1<float, kGroupDays>& stat, std::int32_t columns,
                    std::array<lake::Value, kGroupDays + 1>& line) {
  line[0] = lake::Value(label);
  for (std::int32_t k = 1; k <= columns; ++k) {
    line[static_cast<std::size_t>(k)] = lake::Value(stat(k));
  }
  lake::write(kExtractUnit, kStatisticsRow,
              std::span<const lake::Value>(line.data(), static_cast<std::size_t>(columns + 1)));
}

void rows(RunState& s, std::int32_t columns, std::int32_t code_count) {
  auto line = lake::repeated_values<kGroupDays + 1>(lake::Value(0.0f));
  statistics_row("Mean ", s.day_stats.mean, columns, line);
  statistics_row("StdDv", s.day_stats.std_dev, columns, line);
  statistics_row("Min  ", s.day_stats.minimum, columns, line);
  statistics_row("Max  ", s.day_stats.maximum, columns, line);
  // The row number, then each value / 100 as a 32-bit real.
  write_value_rows(s, columns, code_count, kValueRow, [](std::int16_t v) { return lake::Hundredths{v}; });
}

void trailer(RunState& s) {
  lake::write(kExtractUnit, kTrailer);
  // The ice cover pass closes the series of progress lines when it follows.
  if (!s.ice_cover) {
    lake::message(lake::kConsole, {});
  }
}

constexpr PassDescription kWaterTemperature{
    heading, "Temperature", true, convert_temperature_column, rows, trailer,
};

}  // namespace

std::int16_t decode_temperature(std::uint8_t code, float scale, float offset, std::source_location here) {
  if (code <= 10) {
    return kNoValue;  // no value, or an ice cover class
  }
  const lake::xreal degrees = lake::checked_div(lake::checked_sub(code, offset, here), scale, here);
  return lake::to_integer_rounded<std::int16_t>(lake::checked_mul(degrees, 100, here), here);
}

void convert_temperature_column(RunState& s, std::int32_t column, std::int32_t code_count) {
  const float scale = s.column_scale(column);
  const float offset = s.column_offset(column);
  const std::uint8_t* codes = s.code_table.run(1, column, code_count);
  std::int16_t* values = s.value_table.run(1, column, code_count);
  // One scale and offset for the column: each code is decoded the first time
  // it occurs, so a code that faults still ends the run at its first row.
  std::array<std::int16_t, 256> decoded{};
  std::array<bool, 256> known{};
  for (std::int32_t j = 0; j < code_count; ++j) {
    const std::uint8_t code = codes[j];
    if (!known[code]) {
      decoded[code] = decode_temperature(code, scale, offset);
      known[code] = true;
    }
    values[j] = decoded[code];
  }
}

void water_temperature_pass(RunState& s) { daily_pass(s, kWaterTemperature); }

}  // namespace gridpull

// The daily pass both daily extractions run: the walk over the year, the
// progress line, the reading of each day into a column of the code table
// and the day groups of 11 days. The two passes differ only in their
// description.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>
#include <type_traits>

#include "common/row_plan.h"
#include "common/value.h"
#include "gridpull/run_state.h"

namespace gridpull {

struct PassDescription {
  void (*heading)(RunState& s);
  std::string_view word;  // data-kind word of the progress line
  bool stores_statistics;  // the day statistics of each record head, into its column
  // Column `column` of the code table into the value table, rows 1 to code_count.
  void (*convert)(RunState& s, std::int32_t column, std::int32_t code_count);
  // The rows of a day group after its label line, columns 1 to `columns`.
  void (*rows)(RunState& s, std::int32_t columns, std::int32_t code_count);
  void (*trailer)(RunState& s);
};

void daily_pass(RunState& s, const PassDescription& pass);

// Byte codes per daily image record: the record length minus the 48 bytes
// of the record head (none when the record is shorter than its head).
std::int32_t code_count_of(const RunState& s);

// Temperature in hundredths of a degree for one byte code, or kNoValue for
// the codes 0 to 10; faults of the arithmetic end the run.
inline constexpr std::int16_t kNoValue = -9999;
std::int16_t decode_temperature(std::uint8_t code, float scale, float offset,
                                std::source_location here = std::source_location::current());
// Each column is decoded with its own record's scale and offset.
void convert_temperature_column(RunState& s, std::int32_t column, std::int32_t code_count);

// Ice cover class 1 to 10 as a percentage; every other code is 0.
std::int16_t ice_percentage(std::uint8_t code);
void convert_ice_column(RunState& s, std::int32_t column, std::int32_t code_count);

// The value rows of a day group after its label line: rows 1 to code_count,
// each the row number and value_of(entry) of value table columns 1 to
// `columns`, one write through `plan` per row.
template <class ValueOf>
void write_value_rows(const RunState& s, std::int32_t columns, std::int32_t code_count, const lake::RowPlan& plan,
                      ValueOf value_of) {
  lake::Table1<const std::int16_t*, kGroupDays> column;
  for (std::int32_t k = 1; k <= columns; ++k) {
    column(k) = s.value_table.run(1, k, code_count);
  }
  // Every column up to `columns` was taken from the table above.
  const std::size_t count = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  const std::int16_t* const* const first = column.data();
  const auto rows = [&](auto values) {
    for (std::int32_t j = 0; j < code_count; ++j) {
      lake::write(kExtractUnit, plan, j + 1, values,
                  [first, j, value_of](std::size_t k) { return value_of(first[k][j]); });
    }
  };
  // Nearly every group is whole: its rows have a fixed width.
  if (count == kGroupDays) {
    rows(std::integral_constant<std::size_t, kGroupDays>{});
  } else {
    rows(count);
  }
}

}  // namespace gridpull

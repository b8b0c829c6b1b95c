// The ice cover pass: the ice cover classes of the byte codes as percentages.
#include <span>

#include "common/io.h"
#include "gridpull/daily_pass.h"

namespace gridpull {
namespace {

const lake::Layout kHeading("'The following ice cover data (%) is for ', A30, /, 'There are ', I5, ' gridpoints.'");
const lake::Layout kValueRow("I5, 1X, 11I6");

void heading(RunState& s) {
  const std::string_view title(s.header.title.data(), s.header.title.size());
  lake::write(kExtractUnit, kHeading, {title, s.header.point_count});
  lake::write(kExtractUnit, kHeading, {title, s.header.point_count});
}

void rows(RunState& s, std::int32_t columns, std::int32_t code_count) {
  auto line = value_line<kGroupDays + 1>(lake::Value(std::int16_t{0}));
  const std::span<const lake::Value> values(line.data(), static_cast<std::size_t>(columns + 1));
  for (std::int32_t j = 1; j <= code_count; ++j) {
    line[0] = lake::Value(j);
    for (std::int32_t k = 1; k <= columns; ++k) {
      line[static_cast<std::size_t>(k)] = lake::Value(s.value_table(j, k));
    }
    lake::write(kExtractUnit, kValueRow, values);
  }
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
  const std::uint8_t* codes = s.code_table.run(1, column, code_count);
  std::int16_t* values = s.value_table.run(1, column, code_count);
  for (std::int32_t j = 0; j < code_count; ++j) {
    values[j] = ice_percentage(codes[j]);
  }
}

void ice_cover_pass(RunState& s) { daily_pass(s, kIceCover); }

}  // namespace gridpull

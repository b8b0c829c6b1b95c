// The locations step (pixel index table, MERCAT, the scratch file) and the
// bathymetry step (its statistics and the depths).
#include "gridpull/locations.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "common/checked.h"
#include "common/layout_io.h"
#include "common/row_plan.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "gridpull/layouts.h"
#include "gridpull/mercat.h"
#include "gridpull/run_state.h"

namespace gridpull {
namespace {

const lake::Layout kProgressLine(layouts::kLocationsProgress);
// The gridpoint number, its latitude and longitude; read back by gridpoint_tables.cpp.
const lake::RowPlan kScratchLine(layouts::kScratchLine);
constexpr std::string_view kScratchName = "SCRATCH.TMP";

void progress_line(const RunState& s, std::string_view step_word) {
  lake::write(lake::kConsole, kProgressLine, {step_word, std::string_view(&s.carriage_return, 1)});
}

// How many of the buffer bytes first .. first + count - 1 lie within the
// buffer before the first one that does not.
std::int32_t bytes_within_buffer(std::int32_t first, std::int32_t count) {
  if (count <= 0 || first < 1 || first > kBufferBytes) {
    return 0;
  }
  return std::min(count, kBufferBytes - first + 1);
}

template <std::size_t... I>
std::array<lake::RecordTarget, sizeof...(I) + 1> with_tail(const std::array<lake::RecordTarget, sizeof...(I)>& head,
                                                           lake::RecordTarget tail, std::index_sequence<I...>) {
  return {head[I]..., tail};
}

// Reads bytes of `record` into the record buffer from byte `first` on, after
// the fields of `head`. A byte that would land outside the buffer is the
// subscript fault, raised once the bytes before it have been read.
template <std::size_t H>
void read_into_buffer(RunState& s, std::int32_t record, const std::array<lake::RecordTarget, H>& head,
                      std::int32_t first, std::int32_t count, std::source_location here) {
  const std::int32_t within = bytes_within_buffer(first, count);
  std::uint8_t* const into = within > 0 ? &s.record_buffer(first, here) : s.record_buffer.data();
  const std::array<lake::RecordTarget, H + 1> fields =
      with_tail(head, lake::RecordTarget(into, static_cast<std::size_t>(within)), std::make_index_sequence<H>());
  lake::read_record(kDataBaseUnit, record, std::span<const lake::RecordTarget>(fields.data(), within > 0 ? H + 1 : H),
                    here);
  if (within < count) {
    lake::fatal(lake::ErrorKind::Subscript, here);
  }
}

void read_into_buffer(RunState& s, std::int32_t record, std::int32_t first, std::int32_t count,
                      std::source_location here = std::source_location::current()) {
  read_into_buffer(s, record, std::array<lake::RecordTarget, 0>{}, first, count, here);
}

std::int16_t image_grid_of(const std::array<char, 3>& lake_code) {
  const std::string_view code(lake_code.data(), lake_code.size());
  if (code == "SUP") {
    return 2;
  }
  if (code == "MIC" || code == "HUR") {
    return 3;
  }
  if (code == "ERI" || code == "ONT") {
    return 4;
  }
  return 0;  // no answer gives another code
}

}  // namespace

PixelPosition pixel_position(std::int32_t p, std::int16_t image_columns, std::int16_t start_row,
                             std::int16_t start_column, std::source_location here) {
  const std::int32_t columns = image_columns;
  const float row0 = lake::to_real32(lake::idiv(p - 1, columns, here), here);
  const std::int32_t product = lake::to_integer_truncated<std::int32_t>(lake::checked_mul(row0, columns, here), here);
  const float column0 = lake::to_real32(p - product, here);
  return {lake::to_real32(lake::checked_add(start_row, row0, here), here),
          lake::to_real32(lake::checked_add(start_column, column0, here), here)};
}

void locations_step(RunState& s) {
  // Twice, as the screens of the stored runs show it.
  progress_line(s, "Location  ");
  progress_line(s, "Location  ");

  const std::int32_t record_length = s.header.record_length;
  const std::int32_t points = s.header.point_count;
  read_into_buffer(s, 2, 1, record_length);
  read_into_buffer(s, 3, record_length + 1, 2 * points - record_length);

  s.image_grid = image_grid_of(s.lake_code);
  std::int16_t direction = 2;
  std::int16_t error_status = 0;

  lake::replace_output_file(kScratchUnit, kScratchName);
  float latitude = 0;
  float longitude = 0;
  for (std::int32_t i = 1; i <= points; ++i) {
    const std::int32_t p = s.buffer_integer(i);
    PixelPosition at =
        pixel_position(p, s.header.image_columns, s.header.start_row, s.header.start_column);
    MERCAT(latitude, longitude, at.column, at.row, s.image_grid, direction, error_status);
    const std::array<float, 2> location{latitude, longitude};
    lake::write(kScratchUnit, kScratchLine, i, location.size(), [&location](std::size_t k) { return location[k]; });
  }
  lake::rewind_unit(kScratchUnit);
}

void bathymetry_step(RunState& s) {
  // Twice, as the screens of the stored runs show it.
  progress_line(s, "Bathymetry");
  progress_line(s, "Bathymetry");

  const std::int32_t record_length = s.header.record_length;
  const std::int32_t points = s.header.point_count;
  std::uint8_t unused_byte1 = 0;
  std::uint8_t unused_byte2 = 0;
  std::int16_t unused16[3] = {};
  std::array<char, 16> unused_text{};
  const std::array<lake::RecordTarget, 12> head = {
      unused_byte1,    unused_byte2,    unused16[0],     unused16[1],     unused16[2],   s.bathy_mean,
      s.bathy_std_dev, s.bathy_minimum, s.bathy_maximum, s.code_scale,    s.code_offset, std::span<char>(unused_text)};
  read_into_buffer(s, 4, head, 1, record_length - 48, std::source_location::current());
  read_into_buffer(s, 5, record_length - 47, 2 * points - (record_length - 48));

  for (std::int32_t i = 1; i <= points; ++i) {
    s.value_table(i, 1) = s.buffer_integer(i);
  }
}

}  // namespace gridpull

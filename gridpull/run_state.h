// GRIDPULL's run state and working tables: all owned by the main routine for
// the whole run, fixed in size, handed from phase to phase.
#pragma once

#include <array>
#include <cstdint>

#include "common/calendar.h"
#include "common/checked.h"
#include "common/fatal.h"
#include "common/run.h"

namespace gridpull {

inline constexpr int kMaxPoints = 13000;    // rows of the value and code tables
inline constexpr int kGroupDays = 11;       // columns: one day group
inline constexpr int kBufferBytes = 26000;  // the record buffer

inline constexpr int kDataBaseUnit = 11;
inline constexpr int kExtractUnit = 12;
inline constexpr int kScratchUnit = 25;

struct BaseHeader {
  std::int16_t record_length = 0;
  std::int16_t point_count = 0;
  std::int16_t image_rows = 0;
  std::int16_t image_columns = 0;
  std::int16_t start_row = 0;
  std::int16_t start_column = 0;
  std::int16_t end_row = 0;
  std::int16_t end_column = 0;
  std::array<char, 30> title{};
};

using DateLabel = std::array<char, 5>;

struct DayStatistics {
  lake::Table1<float, kGroupDays> mean, std_dev, minimum, maximum;
};

struct RunState {
  // Dialogue.
  std::array<char, 3> lake_code{'x', 'x', 'x'};
  bool locations = false, bathymetry = false, water_temperature = false, ice_cover = false;
  std::int16_t start_month = 0, end_month = 0, day_count = 0;

  // Files.
  std::array<char, 12> data_base_name{};
  std::array<char, 12> extract_name{};

  BaseHeader header;
  char carriage_return = 13;

  // Locations and bathymetry.
  std::int16_t image_grid = 0;
  float bathy_mean = 0, bathy_std_dev = 0, bathy_minimum = 0, bathy_maximum = 0;

  // The single pair every record head read overwrites.
  float code_scale = 0, code_offset = 0;
  // Each buffered column's own pair, read with its record: the columns of a
  // group are decoded with these.
  lake::Table1<float, kGroupDays> column_scale, column_offset;

  lake::Table1<std::uint8_t, kBufferBytes> record_buffer;
  lake::Table2<std::int16_t, kMaxPoints, kGroupDays> value_table;
  lake::Table2<std::uint8_t, kMaxPoints, kGroupDays> code_table;
  DayStatistics day_stats;
  lake::Table1<DateLabel, kGroupDays> date_labels;

  // 16-bit integer i of the record buffer (bytes 2i-1 and 2i), i from 1.
  std::int16_t buffer_integer(std::int32_t i, std::source_location here = std::source_location::current()) const {
    if (i < 1 || i > kBufferBytes / 2) lake::fatal(lake::ErrorKind::Subscript, here);
    const std::uint8_t* b = record_buffer.data();
    return static_cast<std::int16_t>(b[2 * i - 2] | (b[2 * i - 1] << 8));
  }
};

// Month lengths 1 to 12 (the calendar's), by checked subscript.
inline std::int8_t month_length(std::int32_t month, std::source_location here = std::source_location::current()) {
  if (month < 1 || month > 12) lake::fatal(lake::ErrorKind::Subscript, here);
  return lake::kMonthLengths[static_cast<std::size_t>(month - 1)];
}

// The phases of the run, each a step of the main routine.
void dialogue(RunState& s);
void locations_step(RunState& s);
void bathymetry_step(RunState& s);
void gridpoint_tables(RunState& s);
void water_temperature_pass(RunState& s);
void ice_cover_pass(RunState& s);

// The whole run; returns the exit status.
int run(const lake::RunOptions& options = {});

}  // namespace gridpull

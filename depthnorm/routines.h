// DEPTHNORM's tables, units and routines. The main routine owns every table
// for the whole run; the routines take them by reference and keep nothing.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <span>

#include "common/checked.h"

namespace depthnorm {

inline constexpr int kProfileUnit = 1;
inline constexpr int kReportUnit = 2;

inline constexpr int kMaxDepths = 500;  // rows of the day table, values per day record
inline constexpr int kMaxDays = 31;     // columns: days of one month

using DayTable = lake::Table2<float, kMaxDepths, kMaxDays>;
using StoredValues = lake::Table1<std::int16_t, kMaxDepths>;

using MonthOption = std::array<char, 3>;
using CoverageText = std::array<char, 60>;

// The fields of the profile file's header record that the run uses.
struct HeaderRecord {
  std::int16_t record_length = 0;
  std::int16_t depth_count = 0;
  std::int16_t day_record_count = 0;
  std::array<char, 40> title{};
  std::array<char, 20> subtitle{};
};

// ---- month options ----------------------------------------------------

// Small letters a-z of text(1..count) become capitals.
void CAPS(std::span<char> text, const std::int32_t& count,
          std::source_location call = std::source_location::current());
// Month 1-12 for a month option that names one, else 0 after four lines of
// explanation on the console.
void OPTION_CHECK(const MonthOption& option, std::int32_t& month,
                  std::source_location call = std::source_location::current());

// ---- profile file and day table ---------------------------------------

// Day columns 1-12 of every depth become 0.0.
void INITIALIT(DayTable& table, std::source_location call = std::source_location::current());

// Steps of the main routine.
void read_header_record(HeaderRecord& header);
void day_pass(DayTable& table, StoredValues& stored, const HeaderRecord& header, std::int32_t first_month,
              std::int32_t last_month);

// ---- report -----------------------------------------------------------

void choose_coverage(std::int32_t first_month, std::int32_t last_month, CoverageText& first_text,
                     CoverageText& second_text);
void write_report_head(const HeaderRecord& header, const CoverageText& first_text,
                       const CoverageText& second_text);

// The 8 heading lines of the day block first_day..last_day of the month.
void HEADER(const std::int8_t& month, const std::int32_t& first_day, const std::int32_t& last_day,
            std::source_location call = std::source_location::current());
// One month of the day table, in day blocks of up to 12 days, and its closing lines.
void WRITE_IT(const DayTable& table, const std::int32_t& last_depth, const std::int8_t& month,
              const std::int32_t& month_length, std::source_location call = std::source_location::current());

}  // namespace depthnorm

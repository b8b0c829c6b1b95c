// The report file: its head, and each month as day blocks of up to 12 days,
// one row per metre of depth.
#include <array>
#include <span>
#include <string_view>

#include "common/calendar.h"
#include "common/fatal.h"
#include "common/layout_io.h"
#include "common/row_plan.h"
#include "depthnorm/layouts.h"
#include "depthnorm/routines.h"

namespace depthnorm {
namespace {

const lake::Layout kReportHead(layouts::kReportHead);
const lake::Layout kMonthLine(layouts::kMonthLine);
const lake::Layout kDayOfMonth(layouts::kDayOfMonth);
const lake::Layout kDayNumbers(layouts::kDayNumbers);
const lake::Layout kDashRuler(layouts::kDashRuler);
// Nearly all of the report: written through a plan of the layout.
const lake::RowPlan kDepthRow(layouts::kDepthRow);
const lake::Layout kTwoEmptyLines(layouts::kTwoEmptyLines);
const lake::Layout kAsteriskRuler(layouts::kAsteriskRuler);

constexpr std::string_view kWholeYear = "an entire year.  ";
constexpr std::string_view kWholeYearDates = "The data starts on January 1st and ends on December 31st.";
constexpr std::string_view kSpecifiedMonths = "specified months.";
constexpr std::string_view kSpecifiedMonthsDays = "The data covers all the days of the months";

// The layouts kDayNumbers and kDepthRow repeat their field 12 times, so a wider block needs them
// widened too.
constexpr int kBlockDays = 12;

// Blanks go in first, so a short text leaves no zero bytes or old characters after it. The text
// must fit the field's 60 characters, as copy is given only the text's own length; the longest
// here has 57.
void set_text(CoverageText& field, std::string_view text) {
  field.fill(' ');
  text.copy(field.data(), text.size());
}

// The whole array is the text, trailing blanks included, with no search for a terminator. The view
// is valid only while the array lives.
template <std::size_t N>
std::string_view text_of(const std::array<char, N>& a) {
  return {a.data(), a.size()};
}

}  // namespace

void choose_coverage(std::int32_t first_month, std::int32_t last_month, CoverageText& first_text,
                     CoverageText& second_text) {
  // Only the full span 1 to 12 counts as a year; 1 to 11 gets the other pair.
  if (first_month == 1 && last_month == 12) {
    set_text(first_text, kWholeYear);
    set_text(second_text, kWholeYearDates);
  } else {
    set_text(first_text, kSpecifiedMonths);
    set_text(second_text, kSpecifiedMonthsDays);
  }
}

void write_report_head(const HeaderRecord& header, const CoverageText& first_text,
                       const CoverageText& second_text) {
  // Depths count from 0 metres, so 51 values end at 50.
  const std::int32_t last_depth = std::int32_t{header.depth_count} - 1;
  lake::write(kReportUnit, kReportHead,
              {text_of(header.title), text_of(header.subtitle), text_of(first_text), text_of(second_text),
               last_depth});
}

// Each slash ends a line and so does each write: 3 lines from kMonthLine, 3 from kDayOfMonth, then
// the day numbers and the ruler.
void HEADER(const std::int8_t& month, const std::int32_t& first_day, const std::int32_t& last_day,
            std::source_location call) {
  lake::Routine frame("HEADER", call);
  if (month < 1 || month > 12) {
    lake::fatal(lake::ErrorKind::Subscript);
  }
  lake::write(kReportUnit, kMonthLine, {lake::kMonthAbbreviations[static_cast<std::size_t>(month - 1)]});
  lake::write(kReportUnit, kDayOfMonth);

  // Value has no default constructor, so the array starts filled with zeros; only the first count
  // entries are written.
  auto days = lake::repeated_values<kBlockDays>(lake::Value(std::int32_t{0}));
  std::size_t count = 0;
  for (std::int32_t day = first_day; day <= last_day; ++day) {
    if (count == days.size()) {
      lake::fatal(lake::ErrorKind::Subscript);
    }
    days[count++] = lake::Value(day);
  }
  lake::write(kReportUnit, kDayNumbers, std::span<const lake::Value>(days.data(), count));
  lake::write(kReportUnit, kDashRuler);
}

void WRITE_IT(const DayTable& table, const std::int32_t& last_depth, const std::int8_t& month,
              const std::int32_t& month_length, std::source_location call) {
  lake::Routine frame("WRITE_IT", call);
  // The temperatures of the days of the block, at one depth.
  std::array<float, kBlockDays> temperatures{};
  std::int32_t first_day = 1;
  std::int32_t last_day = kBlockDays;
  while (first_day <= month_length) {
    // Only the last block is cut: 31 days give 1-12, 13-24 and 25-31, so counts of 12, 12 and 7.
    if (last_day > month_length) {
      last_day = month_length;
    }
    HEADER(month, first_day, last_day);
    const std::size_t count = static_cast<std::size_t>(1 + last_day - first_day);
    if (count > kBlockDays) {
      lake::fatal(lake::ErrorKind::Subscript);
    }
    // Table rows start at 1 and depths at 0 metres, so row 1 prints as depth 0. With last_depth -1
    // a block has its heading but no rows.
    for (std::int32_t depth = 1; depth <= last_depth + 1; ++depth) {
      for (std::size_t j = 0; j < count; ++j) {
        temperatures[j] = table(depth, first_day + static_cast<std::int32_t>(j));
      }
      lake::write(kReportUnit, kDepthRow, depth - 1, count, [&temperatures](std::size_t j) { return temperatures[j]; });
    }
    first_day += kBlockDays;
    last_day += kBlockDays;
  }
  lake::write(kReportUnit, kTwoEmptyLines);
  lake::write(kReportUnit, kAsteriskRuler);
  lake::write(kReportUnit, kAsteriskRuler);
}

}  // namespace depthnorm

#include "gridpull/daily_pass.h"

#include <span>

#include "common/calendar.h"
#include "common/checked.h"
#include "common/layout_io.h"
#include "common/record_file.h"
#include "gridpull/layouts.h"
#include "gridpull/getdaymon.h"

namespace gridpull {
namespace {

constexpr std::int32_t kYearDays = 365;
constexpr std::int32_t kRecordHead = 48;
constexpr std::int32_t kFirstDayRecord = 5;  // record = day of year + 5

const lake::Layout kProgressLine(layouts::kDailyProgress);
const lake::Layout kLabelLine(layouts::kLabelLine);

const lake::Table1<std::string_view, 12> kMonthName = [] {
  lake::Table1<std::string_view, 12> t;
  for (std::int32_t m = 1; m <= 12; ++m) t(m) = lake::kMonthNames[static_cast<std::size_t>(m - 1)];
  return t;
}();

void progress_line(RunState& s, const PassDescription& pass, std::int32_t walk_month, std::int16_t days_done) {
  const float percent = lake::to_real32(lake::checked_div(lake::checked_mul(static_cast<lake::xreal>(days_done), 100),
                                                          static_cast<lake::xreal>(s.day_count)));
  lake::write(lake::kConsole, kProgressLine,
              {pass.word, kMonthName(walk_month), percent, std::string_view(&s.carriage_return, 1)});
}

// Record d + 5 whole, in one read: head fields, then the byte codes straight
// into their column of the code table.
void read_day(RunState& s, const PassDescription& pass, std::int32_t day_of_year, std::int32_t column) {
  const std::int32_t code_count = code_count_of(s);
  // The tables hold 13,000 codes per day; a longer record is refused before
  // anything is read into them.
  if (code_count > kMaxPoints) {
    lake::fatal(lake::ErrorKind::Subscript);
  }
  std::uint8_t unused_byte1 = 0, unused_byte2 = 0;
  std::int16_t unused16[3] = {};
  float dropped[4] = {};
  std::array<char, 16> unused_text;
  float& mean = pass.stores_statistics ? s.day_stats.mean(column) : dropped[0];
  float& std_dev = pass.stores_statistics ? s.day_stats.std_dev(column) : dropped[1];
  float& minimum = pass.stores_statistics ? s.day_stats.minimum(column) : dropped[2];
  float& maximum = pass.stores_statistics ? s.day_stats.maximum(column) : dropped[3];
  std::uint8_t* codes = s.code_table.run(1, column, code_count);
  lake::read_record(kDataBaseUnit, day_of_year + kFirstDayRecord,
                    {unused_byte1, unused_byte2, unused16[0], unused16[1], unused16[2], mean, std_dev, minimum,
                     maximum, s.column_scale(column), s.column_offset(column), std::span<char>(unused_text),
                     std::span<std::uint8_t>(codes, static_cast<std::size_t>(code_count))});
  s.code_scale = s.column_scale(column);
  s.code_offset = s.column_offset(column);
}

// Conversion, labels, label line and rows of a group of `columns` days
// that begins on the walk date.
void write_group(RunState& s, const PassDescription& pass, std::int32_t columns, std::int32_t& walk_day,
                 std::int32_t& walk_month) {
  const std::int32_t code_count = code_count_of(s);
  for (std::int32_t k = 1; k <= columns; ++k) {
    pass.convert(s, k, code_count);
  }
  // 11 labels also for a short last group, as the stored extract files were made; `columns` are written.
  const std::int32_t count = kGroupDays;
  GETDAYMON(walk_day, walk_month, count, s.date_labels);
  auto labels = lake::repeated_values<kGroupDays>(lake::Value(""));
  for (std::int32_t k = 1; k <= columns; ++k) {
    const DateLabel& label = s.date_labels(k);
    labels[static_cast<std::size_t>(k - 1)] = lake::Value(std::string_view(label.data(), label.size()));
  }
  lake::write(kExtractUnit, kLabelLine,
              std::span<const lake::Value>(labels.data(), static_cast<std::size_t>(columns)));
  pass.rows(s, columns, code_count);
}

}  // namespace

std::int32_t code_count_of(const RunState& s) {
  const std::int32_t n = std::int32_t{s.header.record_length} - kRecordHead;
  return n > 0 ? n : 0;
}

void daily_pass(RunState& s, const PassDescription& pass) {
  pass.heading(s);

  std::int16_t buffered = 0;
  std::int16_t days_done = 0;
  std::int32_t walk_day = 1;
  std::int32_t walk_month = 1;

  for (std::int32_t d = 1; d <= kYearDays; ++d) {
    if (walk_month < s.start_month) {
      // Before the start month the walk date is simply the day walked over.
      walk_day += 1;
      if (walk_day > month_length(walk_month)) {
        walk_day = 1;
        walk_month += 1;
      }
      continue;
    }
    // The walk date is the group's first day, so walk day + buffered days
    // is the day of month of d.
    if (walk_month == s.end_month && walk_day + buffered > month_length(s.end_month)) {
      continue;
    }
    buffered = static_cast<std::int16_t>(buffered + 1);
    days_done = static_cast<std::int16_t>(days_done + 1);
    progress_line(s, pass, walk_month, days_done);
    if (buffered > kGroupDays) {
      write_group(s, pass, kGroupDays, walk_day, walk_month);
      lake::message(kExtractUnit, {});
      buffered = 1;
    }
    read_day(s, pass, d, buffered);
  }

  // The last group is always there: the month range has at least 28 days.
  write_group(s, pass, buffered, walk_day, walk_month);
  pass.trailer(s);
}

}  // namespace gridpull

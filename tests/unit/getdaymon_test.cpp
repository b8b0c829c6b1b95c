/*
 * Checks the routine that writes a run of consecutive day labels and moves the day and month on to
 * the day after the last one. Each call goes through run_as_gridpull, which turns a fatal end into
 * a status and a report, so the arguments can still be examined after a failure. The labels are
 * filled with "#####" beforehand, which shows exactly which entries the routine touched. A table
 * of cases covers the month and year boundaries, and separate tests cover a zero count, a count
 * past the table and a month outside the year.
 */
#include "gridpull/getdaymon.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "common/fatal.h"
#include "support/in_process.h"
#include "support/run_binary.h"

namespace {

using gridpull::DateLabel;
using gridpull::GETDAYMON;
using Labels = lake::Table1<DateLabel, gridpull::kGroupDays>;

// Labels " M/DD" (or "MM/DD") of the days first..last of one month.
std::vector<std::string> days_of(int month, int first, int last) {
  std::vector<std::string> out;
  for (int d = first; d <= last; ++d) {
    // The month is padded with a blank and the day with a zero: 9 and 5 give " 9/05". Month
    // lengths are not checked, so the caller must split a range at the month's end.
    std::string m = std::to_string(month);
    std::string dd = std::to_string(d);
    out.push_back((m.size() < 2 ? " " : "") + m + "/" + (dd.size() < 2 ? "0" : "") + dd);
  }
  return out;
}

// Joins the days of two months; the left list is taken by value, so it can be extended and
// returned.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string text(const DateLabel& l) { return std::string(l.data(), l.size()); }

void fill(Labels& labels, const char* with) {
  for (int i = 1; i <= gridpull::kGroupDays; ++i) {
    // Labels count from 1 but their characters from 0; the text given must have at least five
    // characters.
    for (int c = 0; c < 5; ++c) labels(i)[static_cast<std::size_t>(c)] = with[c];
  }
}

using InProcess = testing_support::InProcessResult;
using testing_support::run_as_gridpull;

struct LabelCase {
  const char* name;
  std::int32_t day, month, count;
  std::vector<std::string> labels;
  // What the routine must leave in its day and month arguments, which it changes in place.
  std::int32_t day_after, month_after;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class GetDayMonTable : public ::testing::TestWithParam<LabelCase> {};

TEST_P(GetDayMonTable, LabelsAndTheDayAfter) {
  const LabelCase& c = GetParam();
  Labels labels;
  fill(labels, "#####");
  std::int32_t day = c.day, month = c.month;
  const int status = run_as_gridpull([&] { GETDAYMON(day, month, c.count, labels); }).status;
  ASSERT_EQ(status, 0);
  // Guards the indexing of c.labels below against a case whose list and count disagree.
  ASSERT_EQ(c.labels.size(), static_cast<std::size_t>(c.count));
  for (int i = 1; i <= gridpull::kGroupDays; ++i) {
    const std::string want = i <= c.count ? c.labels[static_cast<std::size_t>(i - 1)] : "#####";
    EXPECT_EQ(text(labels(i)), want) << "label " << i;
  }
  EXPECT_EQ(day, c.day_after);
  EXPECT_EQ(month, c.month_after);
}

// February has 28 days throughout. OneMonthStepOnly shows that only one month is taken off per
// label: day 62 of January becomes 62 - 31 = 31, labelled " 2/31" though February is shorter, and
// the next day, 32 - 28 = 4, falls in March.
INSTANTIATE_TEST_SUITE_P(
    Labels, GetDayMonTable,
    ::testing::Values(
        LabelCase{"FirstOfJanuary", 1, 1, 11, days_of(1, 1, 11), 12, 1},
        LabelCase{"IntoFebruary", 23, 1, 11, days_of(1, 23, 31) + days_of(2, 1, 2), 3, 2},
        LabelCase{"EndOfFebruary", 25, 2, 11, days_of(2, 25, 28) + days_of(3, 1, 7), 8, 3},
        LabelCase{"EndOfJune", 23, 6, 11, days_of(6, 23, 30) + days_of(7, 1, 3), 4, 7},
        LabelCase{"AllInMarch", 20, 3, 11, days_of(3, 20, 30), 31, 3},
        LabelCase{"EndsOnLastOfMarch", 21, 3, 11, days_of(3, 21, 31), 1, 4},
        LabelCase{"EndsOnLastOfDecember", 21, 12, 11, days_of(12, 21, 31), 1, 1},
        LabelCase{"IntoJanuary", 25, 12, 11, days_of(12, 25, 31) + days_of(1, 1, 4), 5, 1},
        LabelCase{"LeadingZeroThenNone", 5, 9, 11, {" 9/05", " 9/06", " 9/07", " 9/08", " 9/09", " 9/10", " 9/11",
                                                   " 9/12", " 9/13", " 9/14", " 9/15"}, 16, 9},
        LabelCase{"OneLabelLastOfJanuary", 31, 1, 1, {" 1/31"}, 1, 2},
        LabelCase{"OneLabelLastOfFebruary", 28, 2, 1, {" 2/28"}, 1, 3},
        LabelCase{"OneMonthStepOnly", 62, 1, 1, {" 2/31"}, 4, 3},
        LabelCase{"TwoDigitMonths", 1, 10, 3, {"10/01", "10/02", "10/03"}, 4, 10}),
    [](const ::testing::TestParamInfo<LabelCase>& i) { return std::string(i.param.name); });

TEST(GetDayMon, CountZeroLeavesEverything) {
  Labels labels;
  fill(labels, "#####");
  std::int32_t day = 7, month = 5;
  ASSERT_EQ(run_as_gridpull([&] { GETDAYMON(day, month, 0, labels); }).status, 0);
  EXPECT_EQ(day, 7);
  EXPECT_EQ(month, 5);
  for (int i = 1; i <= gridpull::kGroupDays; ++i) EXPECT_EQ(text(labels(i)), "#####");
}

TEST(GetDayMon, CountAboveElevenFailsAtLabelTwelve) {
  Labels labels;
  fill(labels, "#####");
  std::int32_t day = 1, month = 1;
  const InProcess r = run_as_gridpull([&] { GETDAYMON(day, month, 12, labels); });
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find(lake::message_of(lake::ErrorKind::Subscript)), std::string::npos) << r.err;
  // The chain names the routine, then the main program.
  const auto inner = r.err.find("GETDAYMON");
  ASSERT_NE(inner, std::string::npos) << r.err;
  // Searching from the position of GETDAYMON proves the order of the two names, not just their
  // presence.
  EXPECT_NE(r.err.find("GRIDPULL", inner), std::string::npos) << r.err;
  const auto want = days_of(1, 1, 11);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(text(labels(i)), want[static_cast<std::size_t>(i - 1)]) << i;
  // The eleven labels are already written when the twelfth fails, but day and month still hold
  // their starting values.
  EXPECT_EQ(day, 1);
  EXPECT_EQ(month, 1);
}

TEST(GetDayMon, MonthOutsideTheYearFailsAfterTheTemplate) {
  Labels labels;
  fill(labels, "#####");
  std::int32_t day = 3, month = 13;
  const InProcess r = run_as_gridpull([&] { GETDAYMON(day, month, 11, labels); });
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find(lake::message_of(lake::ErrorKind::Subscript)), std::string::npos) << r.err;
  // The blank template with its slash is in place before the month is used as a subscript, so the
  // first label has changed and the second has not.
  EXPECT_EQ(text(labels(1)), "  /  ");
  EXPECT_EQ(text(labels(2)), "#####");
  EXPECT_EQ(day, 3);
  EXPECT_EQ(month, 13);
}

}  // namespace

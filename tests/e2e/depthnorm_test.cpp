// DEPTHNORM end to end: the real binary in a scratch directory with a profile
// file written field by field; exact screen bytes, report bytes and status.
// The expected report is composed here from the report's line rules, with
// the values given as exact hundredths.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "e2e/programs.h"
#include "support/in_process.h"
#include "support/run_binary.h"
#include "tools/climatol_writer.h"

namespace {

using testing_support::without_line_ends;
using testing_support::file_exists;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_file;
using testing_support::depthnorm;

// The table gives February 28 days, so days of the year run from 1 to 365. It is indexed by month
// minus one, as is kAbbreviations.
constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char* const kAbbreviations[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

const std::string kTitle = "Lake Superior normal temperatures";  // padded to 40
const std::string kSubtitle = "Depth profiles 1992";             // padded to 20

// The prompt opens with its own CR LF and has none at its end, so the typed answer stays on the
// same screen line.
const std::string kPrompt = "\r\nPlease enter the lake name (SUP,MIC,NHU,GEO,ERI,ONT): ";
// Four screen lines in one block, each led by CR LF instead of ended by it. The last line is
// therefore still open, and screen() has to add what closes it.
const std::string kExplanation =
    "\r\nError in option chosen :"
    "\r\nThere can only be one space separating lake name and option."
    "\r\nIt must be in correct form. Option is NOT case sensitive."
    "\r\n(eg: JAN, feb, MaR, ..., deC -or- 1, 2, ..., 12)";


// The screen of a run: the prompt (with its answer typed), `lines` explanation
// lines, the end-of-run advance.
std::string screen(bool prompted, int lines) {
  std::string s = prompted ? kPrompt : "";
  // The count is of lines, the loop of whole blocks: 4 gives one block, 8 gives two, one for each
  // of two bad month words. A count that is not a multiple of four would be rounded down.
  for (int block = 0; block < lines / 4; ++block) {
    std::string e = kExplanation;
    // Position 1 is the LF of the leading CR LF. A later block, or a run without a prompt, keeps
    // the full pair.
    if (prompted && block == 0) e.erase(1, 1);  // the first line after the answer: CR alone
    s += e;
  }
  // The closing advance depends on what came last: CR LF after an explanation, CR alone straight
  // after an answered prompt, nothing when the screen stayed empty. So screen(true, 0) is the
  // prompt plus CR, and screen(false, 0) is the empty string.
  if (lines > 0) {
    s += "\r\n";
  } else if (prompted) {
    s += "\r";
  }
  return s;
}


std::string message(lake::ErrorKind kind) { return std::string(lake::message_of(kind)); }

// ---- the report, composed from its rules ------------------------------

std::string padded(std::string s, std::size_t width) {
  // A longer string is cut to the width as well as a shorter one filled, so the result has exactly
  // `width` characters.
  s.resize(width, ' ');
  return s;
}
std::string blanks(std::size_t n) { return std::string(n, ' '); }
std::string line(const std::string& s) { return s + "\r\n"; }

// Right-justifies as a fixed-width numeric field does: text that does not fit is replaced by
// asterisks over the full width, not cut. With width 3, "-1" becomes " -1", which is what a
// profile without depths shows as its last depth.
std::string right(const std::string& s, std::size_t width) {
  return s.size() > width ? std::string(width, '*') : blanks(width - s.size()) + s;
}
std::string i_field(long v, std::size_t width) { return right(std::to_string(v), width); }

// F6.2 of a value of exactly h hundredths.
std::string f62(long h) {
  const long a = h < 0 ? -h : h;
  // Zero returns early, so it carries no sign.
  if (a == 0) return "  0.00";
  // The two decimals are taken digit by digit to keep inner zeros: 1205 gives "12", ".", "0", "5".
  // Below 1.00 the integer part is left empty for now, so 1 gives ".01".
  std::string number = (a >= 100 ? std::to_string(a / 100) : "") + "." + std::to_string(a % 100 / 10) +
                       std::to_string(a % 10);
  const std::string sign = h < 0 ? "-" : "";
  // The sign counts toward the six characters: -9999 fills the field as "-99.99", while -10000
  // would need seven and becomes asterisks. On the positive side 99999 still fits as "999.99".
  if (sign.size() + number.size() > 6) return "******";
  // The zero before the point is added when there is room for it. For -1, ".01" and its sign take
  // four characters, so the result is " -0.01".
  if (a < 100 && sign.size() + number.size() < 6) number = "0" + number;
  return blanks(6 - sign.size() - number.size()) + sign + number;
}

std::string head(bool whole_year, long last_depth, const std::string& title = kTitle,
                 const std::string& subtitle = kSubtitle) {
  return line(blanks(10) + padded(title, 40)) + line(blanks(24) + padded(subtitle, 20)) + line("") +
         line("The following temperature data is for " +
              padded(whole_year ? "an entire year.  " : "specified months.", 60)) +
         line(padded(whole_year ? "The data starts on January 1st and ends on December 31st."
                                : "The data covers all the days of the months",
                     60)) +
         line("The temperature is in degrees Celsius and the depth range is 0 - " + i_field(last_depth, 3) +
              " meters.") +
         line("The depth interval is 1 meter.");
}

using Hundredths = std::function<long(int metre, int day)>;

// Builds one month as blocks of up to twelve days, each with eight heading lines and then one row
// per metre; the four closing lines come once, after the last block. `value` receives a metre
// counted from 0 and a day of the month counted from 1, and returns hundredths.
std::string month_text(int month, int length, int depth_count, const Hundredths& value) {
  std::string s;
  for (int first = 1; first <= length; first += 12) {
    // The last block is cut at the month's length: 31 days give 1-12, 13-24 and 25-31, and 28 days
    // end with 25-28.
    const int last = std::min(first + 11, length);
    s += line("") + line("") + line(blanks(20) + "Normal Lake Temperature Profiles for " + kAbbreviations[month - 1]);
    s += line("") + line(blanks(35) + "Day of Month") + line("");
    // The day line starts with 5 characters but a row starts with 6 ("  0 | "), so day numbers end
    // one column to the left of their values: 77 characters against 78 for twelve days.
    std::string days = blanks(5);
    for (int d = first; d <= last; ++d) days += i_field(d, 6);
    // The rule is 4 + 75 = 79 characters wide in every block, also when the block holds fewer than
    // twelve days.
    s += line(days) + line(blanks(4) + std::string(75, '-'));
    for (int metre = 0; metre < depth_count; ++metre) {
      std::string row = i_field(metre, 3) + " | ";
      for (int d = first; d <= last; ++d) row += f62(value(metre, d));
      s += line(row);
    }
  }
  return s + line("") + line("") + line(std::string(80, '*')) + line(std::string(80, '*'));
}

// Adds the lengths of the earlier months to 1, with January as month 1: March gives 1 + 31 + 28 =
// 60, June gives 152. Subtract one more to index the zero-based vector of day records.
int first_day_of_year(int month) {
  int doy = 1;
  for (int m = 1; m < month; ++m) doy += kLengths[m - 1];
  return doy;
}

// ---- profile files ----------------------------------------------------

using Stored = std::function<std::int16_t(int day_of_year, int metre)>;

// Stored values decode with scale 100 and offset 0, so a stored value is the
// value in hundredths.
std::int16_t pattern(int doy, int metre) { return static_cast<std::int16_t>((doy * 37 + metre * 101) % 20000 - 9999); }

// Starting point for the tests: a calendar year that decodes to plain hundredths. Callers change
// single fields of the returned value before writing it, for instance the record count, one day's
// scale or the month byte.
lakefile::Climatol year_profile(std::int16_t depth_count, const Stored& stored = pattern) {
  lakefile::Climatol c;
  c.depth_count = depth_count;
  c.title = kTitle;
  c.subtitle = kSubtitle;
  c.days = lakefile::calendar_year(depth_count, 100.0f, 0.0f, stored);
  c.filler = 0xA5;  // bytes no field covers are never looked at
  return c;
}

// The months first..last of a calendar-year profile as the report shows them.
std::string months_text(int first, int last, int depth_count, const Stored& stored = pattern) {
  std::string s;
  for (int m = first; m <= last; ++m) {
    // The day of the month becomes a day of the year by `start + day - 1`, since both count from
    // 1: 1 March is 60 + 1 - 1 = 60. `stored` must be the function the profile was built with, or
    // report and expectation describe different data.
    const int start = first_day_of_year(m);
    s += month_text(m, kLengths[m - 1], depth_count,
                    [&](int metre, int day) { return long{stored(start + day - 1, metre)}; });
  }
  return s;
}

// The default name keeps its capitals even in tests that pass a lower-case lake code; those tests
// rely on this to show that the profile is found regardless of case.
void write_profile(const ScratchDir& dir, const lakefile::Climatol& c, const std::string& name = "CLIMATOL.SUP") {
  write_file(dir.file(name), lakefile::build_climatol(c));
}

// ---- the command tail ---------------------------------------------------

struct TailCase {
  const char* name;
  std::vector<std::string> args;  // the words after the program name
  // An empty string also means that no prompt is expected, because the test derives the expected
  // screen from it.
  std::string input;              // the answer to the lake prompt, if asked
  // Kept in the case the user typed, so "sup" expects a report named ASC_PROF.sup.
  std::string lake_code;          // as the report file's extension
  int first_month, last_month;    // the months reported
  // A multiple of four, as screen() adds whole blocks: 0, 4 for one bad month field, 8 for two.
  int lines;                      // explanation lines on the screen
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of a dump of the object's bytes.
void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class DepthnormCommandTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(DepthnormCommandTail, LakeCodeMonthsAndExplanationLines) {
  const TailCase& c = GetParam();
  ScratchDir dir;
  // One depth is enough here, since these cases vary the months and the screen, not the rows.
  write_profile(dir, year_profile(1));
  const RunResult r = depthnorm(dir, c.args, c.input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, screen(!c.input.empty(), c.lines));
  const std::string report = "ASC_PROF." + c.lake_code;
  // Compares the whole directory listing, so a leftover file or a report under another name fails
  // as well. The expected names are given in sorted order.
  EXPECT_EQ((std::vector<std::string>{report, "CLIMATOL.SUP"}), dir.entries());
  // The wording of the head follows the months reported, not the way they were asked for: no month
  // at all and JAN DEC both expect the whole-year text.
  EXPECT_EQ(read_file(dir.file(report)),
            head(c.first_month == 1 && c.last_month == 12, 0) + months_text(c.first_month, c.last_month, 1));
}

// The expectations fit fixed columns: lake in 1-3, first month in 5-7, last month in 9-11, with
// columns 4 and 8 not tested. "SUP 1   12" thus gives 1 and 12. "SUP 1 12" puts "1 1" in the first
// field, which is refused, so the whole year is reported after one explanation. "SUP 10 12" reads
// 10 and then "2", which lies below the first month, so October stands alone.
INSTANTIATE_TEST_SUITE_P(
    Tails, DepthnormCommandTail,
    ::testing::Values(
        TailCase{"Nothing", {}, "SUP\n", "SUP", 1, 12, 0},
        TailCase{"LakeOnly", {"SUP"}, "", "SUP", 1, 12, 0},
        TailCase{"OneMonth", {"SUP", "JUN"}, "", "SUP", 6, 6, 0},
        TailCase{"LowerCase", {"sup", "jun", "aug"}, "", "sup", 6, 8, 0},
        TailCase{"LastBelowFirst", {"SUP", "AUG", "JUN"}, "", "SUP", 8, 8, 0},
        TailCase{"OctToDec", {"SUP", "OCT", "DEC"}, "", "SUP", 10, 12, 0},
        TailCase{"JanToDec", {"SUP", "JAN", "DEC"}, "", "SUP", 1, 12, 0},
        TailCase{"NumbersWithBlankRuns", {"SUP 1   12"}, "", "SUP", 1, 12, 0},
        TailCase{"SixToEight", {"SUP 6   8"}, "", "SUP", 6, 8, 0},
        TailCase{"OneTwelveSingleBlanks", {"SUP", "1", "12"}, "", "SUP", 1, 12, 4},
        TailCase{"TenTwelveSingleBlanks", {"SUP", "10", "12"}, "", "SUP", 10, 10, 0},
        TailCase{"TenTwoBlanksTwelve", {"SUP 10  12"}, "", "SUP", 10, 12, 0},
        TailCase{"TwelveOne", {"SUP", "12", "1"}, "", "SUP", 12, 12, 0},
        TailCase{"NumberOne", {"SUP", "1"}, "", "SUP", 1, 1, 0},
        TailCase{"TwoBlanksBeforeMonth", {"SUP  JUN"}, "", "SUP", 1, 12, 4},
        TailCase{"QuestionMarks", {"SUP", "???"}, "", "SUP", 1, 12, 0},
        TailCase{"LastWithoutFirst", {"SUP     DEC"}, "", "SUP", 1, 12, 0},
        TailCase{"BadFirst", {"SUP", "XYZ", "JUN"}, "", "SUP", 1, 12, 4},
        TailCase{"BadLast", {"SUP", "JUN", "XYZ"}, "", "SUP", 6, 6, 4},
        TailCase{"BothBad", {"SUP", "XYZ", "XYZ"}, "", "SUP", 1, 12, 8},
        TailCase{"Thirteen", {"SUP", "13"}, "", "SUP", 1, 12, 4},
        TailCase{"Zero", {"SUP", "0"}, "", "SUP", 1, 12, 4},
        TailCase{"LeadingZero", {"SUP", "01"}, "", "SUP", 1, 12, 4},
        TailCase{"Superior", {"SUPERIOR"}, "", "SUP", 1, 12, 4},
        TailCase{"January", {"SUP", "JANUARY"}, "", "SUP", 1, 1, 4},
        TailCase{"PromptThenMonth", {"    JUN"}, "SUP\n", "SUP", 6, 6, 0},
        TailCase{"PromptThenBadMonth", {"    XYZ"}, "SUP\n", "SUP", 1, 12, 4},
        TailCase{"PromptAnswerLowerCase", {}, "sup\n", "sup", 1, 12, 0},
        TailCase{"PromptAnswerCut", {}, "SUPERIOR\n", "SUP", 1, 12, 0},
        TailCase{"SeparatorsNotTested", {"SUPxJUNyAUG"}, "", "SUP", 6, 8, 0},
        TailCase{"BeyondColumn127", {"SUP", "JUN", "AUG", std::string(200, 'x')}, "", "SUP", 6, 8, 0}),
    [](const auto& tail_case) { return std::string(tail_case.param.name); });

// ---- the report -------------------------------------------------------------

// June only, 3 depths: the report's worked example, every byte written out.
TEST(DepthnormReport, WorkedExampleJuneWithThreeDepths) {
  ScratchDir dir;
  lakefile::Climatol c = year_profile(3, [](int doy, int metre) {
    // 31 May is day 151. For 7 June at metre 1 the stored value is 700 + 10 = 710, printed as
    // 7.10.
    const int day = doy - 151;  // June's day
    return static_cast<std::int16_t>(100 * day + 10 * metre);
  });
  // June 1-6 show the decoding and the edge of the F6.2 field.
  struct Special {
    float scale, offset;
    std::int16_t m0, m1, m2;
  };
  // The value is (stored - offset) / scale: day 1 gives (834 + 500) / 100 = 13.34. Day 3 overflows
  // the field with 1000 and -100, while 999 fits. On day 4, -0.004 prints as 0.00 without a sign,
  // and 0.125, exact in binary, rounds away from zero to 0.13. On day 6, 2.675 and 0.015 lie just
  // below the half as 32-bit reals and give 2.67 and 0.01.
  const Special special[6] = {{100, -500, 834, -500, -625}, {100, 500, 834, 900, 499},
                              {1, 0, 1000, -100, 999},      {1000, 0, -4, 125, -125},
                              {100, 0, -9999, 9999, -10000}, {1000, 0, 9996, 2675, 15}};
  for (int d = 0; d < 6; ++d) {
    // Index 151 is day 152, which is 1 June. The month check below stops the test if the calendar
    // ever shifts, before the wrong records are overwritten.
    lakefile::DayRecord& r = c.days[static_cast<std::size_t>(151 + d)];
    ASSERT_EQ(r.month, 6);
    r.scale = special[d].scale;
    r.offset = special[d].offset;
    r.stored = {special[d].m0, special[d].m1, special[d].m2};
  }
  write_profile(dir, c);
  const RunResult r = depthnorm(dir, {"SUP", "JUN"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  // Written out as literals and not through head(), month_text() or f62(), so a mistake in those
  // helpers cannot hide the same mistake in the report.
  const std::vector<std::string> expected = {
      // the report head
      "          Lake Superior normal temperatures       ",
      "                        Depth profiles 1992 ",
      "",
      "The following temperature data is for specified months.                                           ",
      "The data covers all the days of the months                  ",
      "The temperature is in degrees Celsius and the depth range is 0 -   2 meters.",
      "The depth interval is 1 meter.",
      // days 1-12
      "",
      "",
      "                    Normal Lake Temperature Profiles for JUN",
      "",
      "                                   Day of Month",
      "",
      "          1     2     3     4     5     6     7     8     9    10    11    12",
      "    ---------------------------------------------------------------------------",
      "  0 |  13.34  3.34******  0.00-99.99 10.00  7.00  8.00  9.00 10.00 11.00 12.00",
      "  1 |   0.00  4.00******  0.13 99.99  2.67  7.10  8.10  9.10 10.10 11.10 12.10",
      "  2 |  -1.25 -0.01999.00 -0.13******  0.01  7.20  8.20  9.20 10.20 11.20 12.20",
      // days 13-24
      "",
      "",
      "                    Normal Lake Temperature Profiles for JUN",
      "",
      "                                   Day of Month",
      "",
      "         13    14    15    16    17    18    19    20    21    22    23    24",
      "    ---------------------------------------------------------------------------",
      "  0 |  13.00 14.00 15.00 16.00 17.00 18.00 19.00 20.00 21.00 22.00 23.00 24.00",
      "  1 |  13.10 14.10 15.10 16.10 17.10 18.10 19.10 20.10 21.10 22.10 23.10 24.10",
      "  2 |  13.20 14.20 15.20 16.20 17.20 18.20 19.20 20.20 21.20 22.20 23.20 24.20",
      // days 25-30
      "",
      "",
      "                    Normal Lake Temperature Profiles for JUN",
      "",
      "                                   Day of Month",
      "",
      "         25    26    27    28    29    30",
      "    ---------------------------------------------------------------------------",
      "  0 |  25.00 26.00 27.00 28.00 29.00 30.00",
      "  1 |  25.10 26.10 27.10 28.10 29.10 30.10",
      "  2 |  25.20 26.20 27.20 28.20 29.20 30.20",
      "",
      "",
      "********************************************************************************",
      "********************************************************************************",
  };
  // The line lengths of the example's table.
  const std::size_t lengths[] = {50, 44, 0, 98, 60, 76, 30, 0,  0,  60, 0,  47, 0,  77, 79, 78, 78, 78, 0,  0,  60, 0,
                                 47, 0,  77, 79, 78, 78, 78, 0, 0, 60, 0, 47, 0, 41, 79, 42, 42, 42, 0, 0, 80, 80};
  // Must hold before the loop, which indexes both lists with one counter. The lengths catch a
  // blank lost or added while editing the literals, and name the line where it happened.
  ASSERT_EQ(expected.size(), std::size(lengths));
  std::string bytes;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].size(), lengths[i]) << "line " << i + 1;
    bytes += expected[i] + "\r\n";
  }
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), bytes);
}

TEST(DepthnormReport, HeadForTheWholeYearAndForSpecifiedMonths) {
  // Every byte of title and subtitle is written, trailing blanks and control bytes included.
  const std::string title = "\x01Title of 40 characters, ending blanks  ";
  const std::string subtitle = "Sub\ttitle 20 chars  ";
  // The texts go into the expected heads below without padding, so they have to fill their fields
  // exactly.
  ASSERT_EQ(title.size(), 40u);
  ASSERT_EQ(subtitle.size(), 20u);
  // The 43 blanks fill the sentence's end from 17 to 60 characters. The other head needs 43 as
  // well, and 18 after its 42-character second sentence.
  const std::string whole =
      "          " + title + "\r\n                        " + subtitle +
      "\r\n\r\nThe following temperature data is for an entire year.  " + blanks(43) +
      "\r\nThe data starts on January 1st and ends on December 31st.   "
      "\r\nThe temperature is in degrees Celsius and the depth range is 0 -   0 meters."
      "\r\nThe depth interval is 1 meter.\r\n";
  const std::string specified =
      "          " + title + "\r\n                        " + subtitle +
      "\r\n\r\nThe following temperature data is for specified months." + blanks(43) +
      "\r\nThe data covers all the days of the months" + blanks(18) +
      "\r\nThe temperature is in degrees Celsius and the depth range is 0 -   0 meters."
      "\r\nThe depth interval is 1 meter.\r\n";
  struct {
    std::vector<std::string> args;
    // Refers to one of the two strings above, which outlive the array.
    const std::string& head;
  } cases[] = {{{"SUP"}, whole},           {{"SUP", "JAN", "DEC"}, whole}, {{"SUP 1   12"}, whole},
               {{"SUP", "JUN"}, specified}, {{"SUP", "JUN", "AUG"}, specified}, {{"SUP", "JAN", "NOV"}, specified},
               {{"SUP", "DEC"}, specified}};
  for (const auto& c : cases) {
    ScratchDir dir;
    lakefile::Climatol p = year_profile(1);
    p.title = title;
    p.subtitle = subtitle;
    // With no day records to pass over, no month follows, and the file can be compared with the
    // head alone. January to November still expects the specified-months text, since it takes the
    // full range 1 to 12 to get the other one.
    p.day_record_count = 0;
    write_profile(dir, p);
    const RunResult r = depthnorm(dir, c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), c.head) << c.args[0] << " " << c.args.size();
  }
}

TEST(DepthnormReport, DepthCountsShowInTheHeadAndTheRows) {
  struct {
    // From no depth at all up to 500, the largest count that works; 501 is tested separately as a
    // fatal error. A count of 0 makes the last depth -1.
    std::int16_t depth_count;
    std::string range_line;
  } cases[] = {
      {0, "The temperature is in degrees Celsius and the depth range is 0 -  -1 meters."},
      {1, "The temperature is in degrees Celsius and the depth range is 0 -   0 meters."},
      {51, "The temperature is in degrees Celsius and the depth range is 0 -  50 meters."},
      {101, "The temperature is in degrees Celsius and the depth range is 0 - 100 meters."},
      {500, "The temperature is in degrees Celsius and the depth range is 0 - 499 meters."},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    write_profile(dir, year_profile(c.depth_count));
    const RunResult r = depthnorm(dir, {"SUP", "JUL"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = read_file(dir.file("ASC_PROF.SUP"));
    EXPECT_EQ(report, head(false, c.depth_count - 1) + months_text(7, 7, c.depth_count)) << c.depth_count;
    // The range line is also searched as a literal, because the comparison above takes it from
    // head() and would share an error made there.
    EXPECT_NE(report.find("\r\n" + c.range_line + "\r\n"), std::string::npos) << c.depth_count;
  }
}

TEST(DepthnormReport, DepthCountZeroWritesHeadingsOnly) {
  ScratchDir dir;
  write_profile(dir, year_profile(0));
  ASSERT_EQ(depthnorm(dir, {"SUP"}).status, 0);
  const std::string report = read_file(dir.file("ASC_PROF.SUP"));
  EXPECT_EQ(report, head(true, -1) + months_text(1, 12, 0));
  // 7 head lines; per month 3 headings of 8 lines and 4 closing lines.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 7 + 12 * (3 * 8 + 4));
}

TEST(DepthnormReport, FebruaryAndThirtyOneDayMonthsEndWithShorterBlocks) {
  ScratchDir dir;
  write_profile(dir, year_profile(2));
  ASSERT_EQ(depthnorm(dir, {"SUP", "FEB", "MAR"}).status, 0);
  const std::string report = read_file(dir.file("ASC_PROF.SUP"));
  EXPECT_EQ(report, head(false, 1) + months_text(2, 3, 2));
  // The last blocks: 25-28 (day line 29 characters, rows 30) and 25-31 (47, 48).
  const std::string feb_days = "\r\n" + blanks(5) + "    25    26    27    28\r\n";
  const std::string mar_days = "\r\n" + blanks(5) + "    25    26    27    28    29    30    31\r\n";
  // Four days take 5 + 4 * 6 = 29 characters; the other four are the CR LF pairs on both sides.
  // The closing pair keeps this text from matching March's line, where 29 follows 28.
  ASSERT_EQ(feb_days.size(), 29u + 4u);
  ASSERT_EQ(mar_days.size(), 47u + 4u);
  EXPECT_NE(report.find(feb_days), std::string::npos);
  EXPECT_NE(report.find(mar_days), std::string::npos);
  // The search starts right after the day line, so the next CR LF ends the dashed rule, and two
  // characters on the first row begins. Its length is 6 + 4 * 6 = 30 for February and 6 + 7 * 6 =
  // 48 for March.
  const std::size_t feb_row = report.find("\r\n", report.find(feb_days) + feb_days.size()) + 2;
  EXPECT_EQ(report.find("\r\n", feb_row) - feb_row, 30u);
  const std::size_t mar_row = report.find("\r\n", report.find(mar_days) + mar_days.size()) + 2;
  EXPECT_EQ(report.find("\r\n", mar_row) - mar_row, 48u);
}

// ---- the day pass -------------------------------------------------------------

TEST(DepthnormDayPass, CompleteYearWritesTwelveMonthsInOrder) {
  ScratchDir dir;
  write_profile(dir, year_profile(2));
  const RunResult r = depthnorm(dir, {"SUP"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), head(true, 1) + months_text(1, 12, 2));
}

TEST(DepthnormDayPass, DecodingUsesEachRecordsScaleAndOffset) {
  ScratchDir dir;
  lakefile::Climatol c = year_profile(1, [](int, int) { return std::int16_t{834}; });
  // Scale and offset vary by day: value = (834 - offset) / scale.
  for (std::size_t k = 0; k < c.days.size(); ++k) {
    // Offset and scale follow different cycles, of two and three days, so all four combinations
    // occur within six days. Reusing a neighbour's scale or offset would show up in the row.
    c.days[k].offset = k % 2 == 0 ? -500.0f : 500.0f;
    c.days[k].scale = k % 3 == 0 ? 100.0f : 10.0f;
  }
  write_profile(dir, c);
  ASSERT_EQ(depthnorm(dir, {"SUP", "MAR"}).status, 0);
  const int start = first_day_of_year(3);
  const std::string expected = head(false, 0) + month_text(3, 31, 1, [&](int, int day) {
                                 // Zero-based record index: the day of the year is start + day -
                                 // 1, and one less again gives k, matching the loop that set the
                                 // values.
                                 const int k = start + day - 2;
                                 // 834 + 500 or 834 - 500. Divided by 100 this is already a count
                                 // of hundredths, as 13.34 is 1334; divided by 10 it is ten times
                                 // as many, as 133.40 is 13340.
                                 const long diff = k % 2 == 0 ? 1334 : 334;
                                 return k % 3 == 0 ? diff : diff * 10;
                               });
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), expected);
}

TEST(DepthnormDayPass, DayRecordCountsZeroAndThreeHundredFifty) {
  // A negative count behaves like zero: the run ends normally and the report holds its head and no
  // month.
  for (const std::int16_t count : {0, -3}) {
    ScratchDir dir;
    lakefile::Climatol c = year_profile(2);
    c.day_record_count = count;
    c.days.clear();
    write_profile(dir, c);
    const RunResult r = depthnorm(dir, {"SUP"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), head(true, 1)) << count;
  }
  ScratchDir dir;
  lakefile::Climatol c = year_profile(2);
  // The sixteen December days do not complete a month, so December is missing from the report
  // although its remaining records are in the file.
  c.day_record_count = 350;  // 1 January to 16 December; the file holds all 365
  write_profile(dir, c);
  const RunResult r = depthnorm(dir, {"SUP"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), head(true, 1) + months_text(1, 11, 2));
}

TEST(DepthnormDayPass, MonthBytesOutsideOneToTwelveKeepTheMonthLength) {
  ScratchDir dir;
  lakefile::Climatol c = year_profile(1);
  // The index is the month's first day of the year, plus the day minus one, minus one more for the
  // zero base: 60 + 9 - 1 = 68 holds day 69, 10 March. What decides is whether the bad byte sits
  // on the day that completes the month; anywhere else the day just counts.
  c.days[static_cast<std::size_t>(first_day_of_year(3) + 9 - 1)].month = 0;   // 10 March: still counted
  c.days[static_cast<std::size_t>(first_day_of_year(4) + 29 - 1)].month = 0;  // 30 April completes: dropped
  c.days[static_cast<std::size_t>(first_day_of_year(9) + 29 - 1)].month = 13;  // 30 September: dropped
  c.days[static_cast<std::size_t>(first_day_of_year(11) + 4)].month = -2;      // 6 November: still counted
  write_profile(dir, c);
  const RunResult r = depthnorm(dir, {"SUP"});
  ASSERT_EQ(r.status, 0) << r.err;
  // April and September are absent, and the months after them still start on their own first day,
  // so a dropped month resets the count too.
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")),
            head(true, 0) + months_text(1, 3, 1) + months_text(5, 8, 1) + months_text(10, 12, 1));
}

TEST(DepthnormDayPass, CountRunsByTheDayIndexAlone) {
  // January holds only 30 records: February's first record completes the
  // count as February of 28 days, columns 1-28 holding January 1-28. The next
  // count (2 February to 4 March) completes as March.
  ScratchDir dir;
  lakefile::Climatol c = year_profile(1);
  std::vector<lakefile::DayRecord> days;
  for (int doy = 1; doy <= 30; ++doy) days.push_back(c.days[static_cast<std::size_t>(doy - 1)]);
  // Day 31 is left out. The 31st record is then 1 February, and a count of 31 already covers
  // February's 28 days. The 31 records from 2 February to 4 March make up the second count.
  for (int doy = 32; doy <= 63; ++doy) days.push_back(c.days[static_cast<std::size_t>(doy - 1)]);
  c.days = days;  // 62 day records: January 1-30, February 1-28, March 1-4
  write_profile(dir, c);
  const RunResult r = depthnorm(dir, {"SUP"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string february = month_text(2, 28, 1, [](int, int day) { return long{pattern(day, 0)}; });
  // Column 1 is day 33, 2 February, and column 31 is day 63, 4 March.
  const std::string march = month_text(3, 31, 1, [](int, int day) { return long{pattern(32 + day, 0)}; });
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), head(true, 0) + february + march);

  // With January alone in the range, nothing is written.
  ASSERT_EQ(depthnorm(dir, {"SUP", "JAN"}).status, 0);
  // The range is applied to the month under which a count completes. Here those are February and
  // March, so January's own records appear nowhere.
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), head(false, 0));
}

TEST(DepthnormDayPass, DepthCountAbove500IsTheSubscriptErrorAfterTheHead) {
  ScratchDir dir;
  write_profile(dir, year_profile(501));
  // Shows that the old report has been replaced by the time the error comes: the file ends up
  // holding the new head and none of this text.
  write_file(dir.file("ASC_PROF.SUP"), "older report\r\n");
  const RunResult r = depthnorm(dir, {"SUP"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(without_line_ends(r.err).find(message(lake::ErrorKind::Subscript)), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("DEPTHNORM"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), head(true, 500));
}

TEST(DepthnormDayPass, DayRecordsBeyondTheFileEndWithEarlierMonthsKept) {
  ScratchDir dir;
  lakefile::Climatol c = year_profile(2);
  c.day_record_count = 365;
  // One head record and 100 day records, so day k is in record k + 1. January to March take 90
  // days and the other ten belong to April, which stays incomplete and unwritten.
  c.records = 1 + 100;  // the file ends after 10 April
  write_profile(dir, c);
  const RunResult r = depthnorm(dir, {"SUP"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "");
  const std::string err = without_line_ends(r.err);
  EXPECT_NE(err.find(message(lake::ErrorKind::EndOfFile)), std::string::npos) << r.err;
  EXPECT_NE(err.find(", FILE=CLIMATOL.SUP, UNIT=1"), std::string::npos) << r.err;
  EXPECT_NE(err.find(", RECORD=101"), std::string::npos) << r.err;  // the last record found
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), head(true, 1) + months_text(1, 3, 2));
}

// A nonzero value over a zero scale is a division by zero, but 0 / 0 is an invalid operation,
// hence the case where the stored value equals the offset. 30000 / 1e-38 is about 3e42, beyond the
// 32-bit maximum of about 3.4e38. The January fault in a run for June shows that days outside the
// range are decoded too.
TEST(DepthnormDayPass, FloatingPointFaultsOfTheDecoding) {
  struct {
    const char* name;
    int day_of_year;
    float scale, offset;
    std::int16_t stored;
    lake::ErrorKind kind;
    std::vector<std::string> args;
    // Complete months before the faulty day: day 152 is 1 June, which leaves five, and day 40 is 9
    // February, which leaves one. Zero means that the report holds its head alone.
    int months_written;  // from January
  } cases[] = {
      {"ScaleZero", 152, 0.0f, 0.0f, 834, lake::ErrorKind::FpDivZero, {"SUP"}, 5},
      {"ScaleZeroStoredIsOffset", 152, 0.0f, 834.0f, 834, lake::ErrorKind::FpInvalid, {"SUP"}, 5},
      {"ScaleZeroInADroppedMonth", 5, 0.0f, 0.0f, 834, lake::ErrorKind::FpDivZero, {"SUP", "JUN"}, 0},
      {"QuotientBeyondReal32", 40, 1e-38f, 0.0f, 30000, lake::ErrorKind::FpOverflow, {"SUP"}, 1},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    lakefile::Climatol p = year_profile(2);
    lakefile::DayRecord& d = p.days[static_cast<std::size_t>(c.day_of_year - 1)];
    d.scale = c.scale;
    d.offset = c.offset;
    d.stored[0] = c.stored;  // metre 0: the first value decoded
    write_profile(dir, p);
    const RunResult r = depthnorm(dir, c.args);
    EXPECT_EQ(r.status, 4) << c.name;
    EXPECT_NE(without_line_ends(r.err).find(message(c.kind)), std::string::npos) << c.name << r.err;
    // These cases name either a lake alone or a lake and one month, so the number of words decides
    // which head to expect.
    const bool whole = c.args.size() == 1;
    EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")),
              head(whole, 1) + (c.months_written ? months_text(1, c.months_written, 2) : ""))
        << c.name;
  }
}

// ---- the files ------------------------------------------------------------------

TEST(DepthnormFiles, LowerCaseLakeCodeFindsTheProfileFile) {
  ScratchDir dir;
  write_profile(dir, year_profile(1));
  const RunResult r = depthnorm(dir, {"sup", "feb"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The two names differ in case: the profile is found as CLIMATOL.SUP, while the report takes the
  // code as typed.
  EXPECT_EQ(read_file(dir.file("ASC_PROF.sup")), head(false, 0) + months_text(2, 2, 1));
}

TEST(DepthnormFiles, ExistingReportIsReplaced) {
  ScratchDir dir;
  write_profile(dir, year_profile(1));
  // Much longer than the new report, so that old text left behind its end would make the
  // comparison fail.
  write_file(dir.file("ASC_PROF.SUP"), std::string(100000, 'z'));
  ASSERT_EQ(depthnorm(dir, {"SUP", "FEB"}).status, 0);
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), head(false, 0) + months_text(2, 2, 1));
}

TEST(DepthnormFiles, MissingProfileFileIsFatalAndLeavesTheReport) {
  struct {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string screen;
    std::string file;
  } cases[] = {
      {"CommandLine", {"SUP"}, "", "", "CLIMATOL.SUP"},
      {"OtherCode", {"ERI", "JUN"}, "", "", "CLIMATOL.ERI"},
      {"AfterExplanation", {"SUP", "XYZ"}, "", screen(false, 4), "CLIMATOL.SUP"},
      {"AfterPrompt", {}, "SUP\n", screen(true, 0), "CLIMATOL.SUP"},
      {"EmptyAnswer", {}, "\n", screen(true, 0), "CLIMATOL."},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    // Old reports exist for both lake codes used below. Finding them unchanged shows that the
    // profile is opened before the report is replaced. In the empty-answer case the blank code
    // adds nothing after the point in the file name.
    write_file(dir.file("ASC_PROF.SUP"), "old report\r\n");
    write_file(dir.file("ASC_PROF.ERI"), "old report\r\n");
    const RunResult r = depthnorm(dir, c.args, c.input);
    EXPECT_EQ(r.status, 4) << c.name;
    EXPECT_EQ(r.out, c.screen) << c.name;
    const std::string err = without_line_ends(r.err);
    EXPECT_EQ(r.err.substr(0, 2), "\r\n") << c.name;
    EXPECT_NE(err.find(message(lake::ErrorKind::FileMissing)), std::string::npos) << c.name << r.err;
    EXPECT_NE(err.find(", FILE=" + c.file + ", UNIT=1"), std::string::npos) << c.name << r.err;
    EXPECT_NE(err.find("DEPTHNORM"), std::string::npos) << c.name << r.err;
    EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), "old report\r\n") << c.name;
    EXPECT_EQ(read_file(dir.file("ASC_PROF.ERI")), "old report\r\n") << c.name;
    // The two old reports and nothing else: the failed open creates neither a profile nor another
    // report.
    EXPECT_EQ(dir.entries().size(), 2u) << c.name;
  }
}

TEST(DepthnormFiles, EndOfInputAtTheLakePromptIsFatal) {
  ScratchDir dir;
  write_profile(dir, year_profile(1));
  const RunResult r = depthnorm(dir, {}, "");
  EXPECT_EQ(r.status, 4);
  // The failed read is followed by a bare CR, the same advance as after an answer.
  EXPECT_EQ(r.out, kPrompt + "\r");
  const std::string err = without_line_ends(r.err);
  EXPECT_NE(err.find(message(lake::ErrorKind::EndOfFile)), std::string::npos) << r.err;
  EXPECT_NE(err.find("FILE=STDIN, UNIT=*"), std::string::npos) << r.err;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"CLIMATOL.SUP"});
}

// A lake code holding "/" would name a file in another directory: it is
// refused like a missing file, before the report file is touched.
TEST(DepthnormFiles, LakeCodeWithSlashNamesNoFile) {
  ScratchDir dir;
  // With these directories in place, "CLIMATOL.S/P" and "ASC_PROF.S/P" are real files, so simply
  // joining name and code would open them. The missing-file error must therefore come from
  // refusing the code. The test removes the files before the directories at its end, because rmdir
  // fails on a directory that is not empty.
  ASSERT_EQ(::mkdir(dir.file("CLIMATOL.S").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(dir.file("ASC_PROF.S").c_str(), 0700), 0);
  write_file(dir.file("CLIMATOL.S/P"), lakefile::build_climatol(year_profile(1)));
  write_file(dir.file("ASC_PROF.S/P"), "old report\r\n");
  const RunResult r = depthnorm(dir, {"S/P", "JUN"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "");
  const std::string err = without_line_ends(r.err);
  EXPECT_NE(err.find(message(lake::ErrorKind::FileMissing)), std::string::npos) << r.err;
  EXPECT_NE(err.find(", UNIT=1"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(dir.file("ASC_PROF.S/P")), "old report\r\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"ASC_PROF.S", "CLIMATOL.S"}));
  ::unlink(dir.file("CLIMATOL.S/P").c_str());
  ::unlink(dir.file("ASC_PROF.S/P").c_str());
  ::rmdir(dir.file("CLIMATOL.S").c_str());
  ::rmdir(dir.file("ASC_PROF.S").c_str());
}

}  // namespace

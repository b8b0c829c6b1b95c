// GRIDPULL's daily water temperature and ice cover tables, end to end: the
// real binary in a scratch directory, answers piped in, exact bytes of the
// extract file and of the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "e2e/gridpull_screen.h"
#include "support/in_process.h"
#include "support/run_binary.h"
#include "tools/lakebase_builder.h"

namespace {

using lakefile::DailyImage;
using lakefile::LakeBase;
using lakefile::RecordHead;
using testing_support::RunResult;

// ---- the calendar and the editing of the expected lines ------------------

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Each name is blank-padded to ten characters, because the progress line prints the month in a
// fixed field and its 56 bytes depend on it. Index 0 is January, so callers subtract one from the
// month.
const char* const kMonthNames[12] = {"January   ", "February  ", "March     ", "April     ",
                                     "May       ", "June      ", "July      ", "August    ",
                                     "September ", "October   ", "November  ", "December  "};

// `doy` is the day of the year counted from 1 in a 365-day year, so a date's image is `days[doy -
// 1]`.
struct Date {
  int doy, month, day;
};

// The day of the year counts through the months before `first` as well, so a range that starts in
// June opens with day 152 and not day 1.
std::vector<Date> month_range(int first, int last) {
  std::vector<Date> out;
  int doy = 1;
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= kMonthDays[m - 1]; ++d, ++doy) {
      if (m >= first && m <= last) out.push_back({doy, m, d});
    }
  }
  return out;
}

// Sums the month lengths up to and including `month`: 31 + 28 = 59 for February. The result is
// also the number of daily records a file needs when its range ends with that month.
int last_doy_of(int month) {
  int n = 0;
  for (int m = 1; m <= month; ++m) n += kMonthDays[m - 1];
  return n;
}

// Cuts the days into the tables of 11 columns that the program writes. The last group takes what
// is left: June's 30 days give 11, 11 and 8. An exact multiple of 11 leaves no short or empty
// group.
std::vector<std::vector<Date>> groups_of(const std::vector<Date>& days) {
  std::vector<std::vector<Date>> out;
  for (std::size_t i = 0; i < days.size(); i += 11) {
    out.emplace_back(days.begin() + static_cast<long>(i),
                     days.begin() + static_cast<long>(std::min(days.size(), i + 11)));
  }
  return out;
}

// Right-justifies in `w` characters. Text that is too long is not cut but replaced by `w`
// asterisks, as the program fills a field that overflows: "1000.00" in six characters becomes
// "******".
std::string right(const std::string& s, std::size_t w) {
  if (s.size() > w) return std::string(w, '*');
  return std::string(w - s.size(), ' ') + s;
}

std::string int_field(long v, std::size_t w) { return right(std::to_string(v), w); }

// F6.2 of a value that is an exact number of hundredths.
std::string f62(long hundredths) {
  // The sign is set apart from the digits because integer division would lose it for values
  // between -1 and 0: -88 / 100 is 0, yet the field must read " -0.88". The fraction is padded to
  // two digits, so 5 hundredths end in ".05".
  const long a = std::labs(hundredths);
  const std::string frac = std::to_string(a % 100);
  const std::string number =
      (hundredths < 0 ? "-" : "") + std::to_string(a / 100) + "." + (frac.size() < 2 ? "0" : "") + frac;
  return right(number, 6);
}

// F6.2 of a statistic the tests store as an exact multiple of 0.25.
std::string f62_of(float v) {
  // Checks that the statistic is a whole number of hundredths, so the expected text never depends
  // on how a tie is rounded. 0.25 passes as 25. A value such as 999.99f does not pass, and tests
  // that store one compare with literal text instead.
  const long h = std::lround(static_cast<double>(v) * 100);
  EXPECT_EQ(static_cast<double>(h), static_cast<double>(v) * 100) << "statistic " << v << " is not exact";
  return f62(h);
}

// Five characters, the size of the program's date label: the month is blank-padded and the day
// zero-padded, giving " 6/01" or "12/31".
std::string date_label(int month, int day) {
  return right(std::to_string(month), 2) + "/" + (day < 10 ? "0" : "") + std::to_string(day);
}

// Six characters of row head and six per day, so each label stands over its value column. A full
// group is 6 + 11 x 6 = 72 characters long.
std::string label_line(const std::vector<Date>& group) {
  std::string s = "GPNum ";
  // Two appends: g++ 12 -O2 takes " " + a temporary for an overlapping memcpy (-Wrestrict).
  for (const Date& d : group) {
    s += ' ';
    s += date_label(d.month, d.day);
  }
  return s;
}

// Ends each line with CR LF, the last one too. An empty string in the list therefore stands for
// one empty line in the extract file.
std::string file_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Cuts or pads the title to the 30 characters that the header holds. The blanks stay in the title
// line and the headings, so an empty title still prints 30 of them.
std::string title30(const LakeBase& b) {
  std::string t = b.title.substr(0, std::min<std::size_t>(30, b.title.size()));
  t.resize(30, ' ');
  return t;
}

std::string title_line(const LakeBase& b) { return file_lines({"Data for " + title30(b)}); }

// ---- the data bases ---------------------------------------------------------

// Each day's mean is its day of year, so the Mean row shows which record
// stands in each column.
RecordHead head_of(int doy) {
  // The statistics are multiples of 0.25, which `f62_of` requires. The deviation, minimum and
  // maximum repeat every 8, 3 and 40 days, so neighbouring columns differ. Day 152 gives 0.00,
  // -2.50 and 52.75, since 152 leaves remainders 0, 2 and 32.
  RecordHead h;
  h.mean = static_cast<float>(doy);
  h.std_dev = 0.25f * static_cast<float>(doy % 8);
  h.minimum = -0.5f - static_cast<float>(doy % 3);
  h.maximum = 20.75f + static_cast<float>(doy % 40);
  h.code_scale = 1;
  h.code_offset = 0;
  return h;
}

// No gridpoint tables (with_gridpoints adds them).
LakeBase standard_base(int record_length, int points, const std::string& title = "") {
  // The code count follows from the record length, not from `points`: a record holds 48 bytes
  // ahead of its codes, so length 52 means four rows. With these codes row 1 of day d holds d + 5
  // and row 2 holds d + 10, wrapped to a byte: day 324 has 334 - 256 = 78 in row 2.
  return lakefile::make_lakebase({.points = static_cast<std::int16_t>(points),
                                  .record_length = static_cast<std::int16_t>(record_length),
                                  .title = title,
                                  .pixel = nullptr,
                                  .head = head_of,
                                  .codes = {1, 5, 0}});
}

// Days outside the months get a mean that would show and a scale of 0 that
// fails any decoding; the file ends right after the last day of the range.
void only_months(LakeBase& b, int first, int last) {
  for (int d = 1; d <= static_cast<int>(b.days.size()); ++d) {
    // Finds the first month whose last day is not before `d`: day 59 is February and day 60 March.
    // The 13 stands for a day past December, which counts as outside any range.
    const int m = [&] {
      for (int k = 1; k <= 12; ++k) {
        if (d <= last_doy_of(k)) return k;
      }
      return 13;
    }();
    // The mean 999.75 is a text the tests can search for. The codes are set to 50 because a code
    // of 10 or less is not decoded, and then the scale of 0 would go unnoticed.
    if (m < first || m > last) {
      DailyImage& im = b.days[static_cast<std::size_t>(d - 1)];
      im.head.mean = 999.75f;
      im.head.code_scale = 0;
      for (auto& c : im.codes) c = 50;
    }
  }
  // Without this cut a read past the last day would find a record and pass unseen. Tests that want
  // an even shorter file must shorten it after this call, because `resize` would also lengthen the
  // list again.
  b.days.resize(static_cast<std::size_t>(last_doy_of(last)));
}

// The depths are 10, 20, 30 and 40 for a base of four points, and the mean, minimum and maximum
// set below agree with them. The loop appends, so it must run once on a base that has no gridpoint
// tables yet.
void with_gridpoints(LakeBase& b) {
  b.image_rows = 2;
  b.image_columns = 2;
  b.start_row = 210;
  b.start_column = 270;
  b.end_row = 211;
  b.end_column = 272;
  for (int i = 1; i <= b.point_count; ++i) {
    b.pixel_index.push_back(static_cast<std::int16_t>(i));
    b.depths.push_back(static_cast<std::int16_t>(10 * i));
  }
  b.bathymetry.mean = 25;
  b.bathymetry.std_dev = 11.25f;
  b.bathymetry.minimum = 10;
  b.bathymetry.maximum = 40;
}

// ---- the expected sections --------------------------------------------------

using Cell = std::function<std::string(const DailyImage& day, int row)>;

// Every record of scale 1 and offset 0: a code above 10 is that many degrees.
std::string standard_cell(const DailyImage& day, int row) {
  // `row` counts from 1 as in the printed table. A row beyond the day's codes throws from `at` and
  // fails the test, where an unchecked index would read stray memory.
  const std::uint8_t b = day.codes.at(static_cast<std::size_t>(row - 1));
  if (b <= 10) return "-99.99";
  // A test that changes the scale or offset of a day in its range must pass its own cell rule.
  // This check catches one that forgets, since the formula below holds only for scale 1 and offset
  // 0.
  EXPECT_TRUE(day.head.code_scale == 1 && day.head.code_offset == 0) << "a day with its own cell rule";
  return f62(100L * b);
}

const DailyImage& day_of(const LakeBase& b, const Date& d) { return b.days.at(static_cast<std::size_t>(d.doy - 1)); }

// The heading prints the point count from the header, while the number of rows comes from the
// record length. The two may differ: 5 points and a record of 150 bytes give "5 gridpoints" above
// 102 rows.
std::string temperature_heading(const LakeBase& b) {
  const std::string h1 = "The following water temp data (deg C) is for " + title30(b);
  const std::string h2 = "There are " + int_field(b.point_count, 5) + " gridpoints." + "   -99 indicates ice covered.";
  return file_lines({h1, h2, h1, h2});
}

// Builds the section from the same `LakeBase` that was written to the file, group by group:
// labels, four statistics, then one row per code. `cell` supplies six characters for each value,
// so a test can replace the decoding rule and keep the layout.
std::string temperature_section(const LakeBase& b, int first, int last, const Cell& cell = standard_cell) {
  std::string s = temperature_heading(b);
  const int codes = b.record_length - 48;
  const auto groups = groups_of(month_range(first, last));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& group = groups[g];
    std::vector<std::string> lines{label_line(group)};
    // The names are padded to five characters, and one blank follows, so the statistics start in
    // the same column as the values below the row numbers.
    const std::pair<const char*, float RecordHead::*> stats[] = {
        {"Mean ", &RecordHead::mean}, {"StdDv", &RecordHead::std_dev},
        {"Min  ", &RecordHead::minimum}, {"Max  ", &RecordHead::maximum}};
    for (const auto& [name, field] : stats) {
      std::string row = std::string(name) + " ";
      for (const Date& d : group) row += f62_of(day_of(b, d).head.*field);
      lines.push_back(row);
    }
    for (int j = 1; j <= codes; ++j) {
      std::string row = int_field(j, 5) + " ";
      for (const Date& d : group) row += cell(day_of(b, d), j);
      lines.push_back(row);
    }
    // The empty line separates groups and does not end them. After the last group only the two
    // closing lines of the section follow.
    if (g + 1 < groups.size()) lines.push_back("");
    s += file_lines(lines);
  }
  return s + file_lines({"", ""});
}

std::string ice_heading(const LakeBase& b) {
  const std::string h1 = "The following ice cover data (%) is for " + title30(b);
  const std::string h2 = "There are " + int_field(b.point_count, 5) + " gridpoints.";
  return file_lines({h1, h2, h1, h2});
}

// Class 1 is full cover and each class takes off ten: 110 - 10 = 100 for code 1 and 110 - 100 = 10
// for code 10. Code 0 and the temperature codes above 10 count as no ice.
int ice_of(std::uint8_t b) { return b >= 1 && b <= 10 ? 110 - 10 * b : 0; }

// Has no statistics rows and, unlike the temperature section, no closing lines: with ice cover
// chosen the extract file ends right after the last value row.
std::string ice_section(const LakeBase& b, int first, int last) {
  std::string s = ice_heading(b);
  const int codes = b.record_length - 48;
  const auto groups = groups_of(month_range(first, last));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    std::vector<std::string> lines{label_line(groups[g])};
    for (int j = 1; j <= codes; ++j) {
      std::string row = int_field(j, 5) + " ";
      for (const Date& d : groups[g]) row += int_field(ice_of(day_of(b, d).codes.at(static_cast<std::size_t>(j - 1))), 6);
      lines.push_back(row);
    }
    if (g + 1 < groups.size()) lines.push_back("");
    s += file_lines(lines);
  }
  return s;
}

// ---- the expected screen ----------------------------------------------------

// Lake 1, a data-kind answer, and the two month answers when asked. Every
// line after an answer begins with a return alone.
std::string dialogue_screen(bool months) {
  std::string s = testing_support::kLakeMenu;
  s += "\r";  // the empty message line after the lake answer
  s += testing_support::kKindMenu;
  if (months) {
    s += "\r" + testing_support::kStartPrompt;
    s += "\r" + testing_support::kEndPrompt;
  }
  return s;
}

std::string progress_line(const std::string& word, int month, int percent) {
  // The parts add up to 56 bytes: 16 + 12 for the word + 10 + 10 for the month + 5 for the
  // percentage + 3. The lone carriage return at the end lets the next line overwrite this one.
  return " Now extracting " + right(word, 12) + " Data for " + kMonthNames[month - 1] + int_field(percent, 5) +
         "% \r";
}

// One line per day of the range, naming the month of the first day of the
// group being filled (on a flush day still the group about to be written).
std::vector<std::string> pass_progress(const std::string& word, int first, int last) {
  // The percentage counts the days done and is cut, not rounded: day 2 of 30 gives 200 / 30 = 6.
  const auto days = month_range(first, last);
  const int n = static_cast<int>(days.size());
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    // `i` counts from 0. The first day of a new group still names the old one, because that group
    // is written only after this line: i = 11 gives (10 / 11) x 11 = 0, and i = 12 gives 11.
    const int group_start = i == 0 ? 0 : ((i - 1) / 11) * 11;
    out.push_back(progress_line(word, days[static_cast<std::size_t>(group_start)].month, (i + 1) * 100 / n));
  }
  return out;
}

// The blank belongs to the line that follows the last progress line. Runs that end in a fault do
// not get this text, so their expected screens leave it out.
const std::string kClosing = " " + testing_support::kFinished;

// The progress lines overwrite each other: the first one comes right after
// an answer, so its blank is not shown; every later one shows it.
std::string screen_after_dialogue(const std::vector<std::string>& lines) {
  // Takes the lines of the whole run at once. Calling it per pass would drop the blank of each
  // pass's first line, though only the line straight after the dialogue loses it. An empty list
  // throws from `at`.
  std::string s = "\r" + lines.at(0).substr(1);
  for (std::size_t i = 1; i < lines.size(); ++i) s += lines[i];
  return s;
}

// Joins the progress of two passes in the order they run. The left list is taken by value, so the
// caller's own list changes only when the result is assigned back to it.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- running the binary -----------------------------------------------------

struct Outcome {
  // `run` holds the exit status and the raw screen and error text. Tests search `err` for messages
  // and compare `run.out` byte for byte.
  RunResult run;
  std::string extract;
  std::string err;  // the report with its line ends taken out
};

// Every call gets its own scratch folder, so no extract file is left over from an earlier run. The
// extract is read before returning because the folder lasts only as long as `dir`. The file names
// end in SUP, the code that goes with lake answer 1.
Outcome run_gridpull(const LakeBase& b, const std::string& input) {
  testing_support::ScratchDir dir;
  testing_support::write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(b));
  testing_support::Invocation invocation;
  invocation.binary = GRIDPULL_BIN;
  invocation.input = input;
  invocation.dir = dir.path();
  Outcome o;
  o.run = testing_support::run_binary(invocation);
  o.extract = testing_support::read_file(dir.file("DATAOUT.SUP"));
  o.err = testing_support::without_line_ends(o.run.err);
  return o;
}

// One answer per line in the order of the dialogue: lake 1, the kinds, the first and the last
// month. Kinds "1,2" alone get no month questions, so that run is given its input as a literal.
std::string answers(const std::string& kinds, int first, int last) {
  return "1\n" + kinds + "\n" + std::to_string(first) + "\n" + std::to_string(last) + "\n";
}

// Text after the last CR LF is dropped, so a missing line end at the end of a file does not show
// here. The comparisons of the whole extract or of its last bytes cover that.
std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t p; (p = file.find("\r\n", at)) != std::string::npos; at = p + 2) out.push_back(file.substr(at, p - at));
  return out;
}

// ---- every combination of the two daily kinds --------------------------------

struct KindsCase {
  const char* name;
  const char* kinds;
  int first, last;
  int record_length, points;
  const char* title;
  // These flags choose the expected sections and must agree with `kinds` by hand: 3 is
  // temperature, 4 is ice, and `gridpoints` stands for 1 and 2 together.
  bool temperature, ice, gridpoints;
};

// GoogleTest calls this to show a parameter in its messages. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const KindsCase& c, std::ostream* os) { *os << c.name; }

class Kinds : public ::testing::TestWithParam<KindsCase> {};

TEST_P(Kinds, ExtractFileAndScreen) {
  const KindsCase& c = GetParam();
  LakeBase b = standard_base(c.record_length, c.points, c.title);
  if (c.gridpoints) with_gridpoints(b);
  only_months(b, c.first, c.last);

  std::string want_file = title_line(b);
  std::vector<std::string> progress;
  if (c.gridpoints) {
    // The gridpoint section is what the same data base gives alone.
    const Outcome alone = run_gridpull(b, "1\n1,2\n");
    // The expected text starts from this run, so a failure here stops the test before it is
    // compared with a broken extract. Its extract already holds the title line and therefore
    // replaces `want_file` instead of being added to it.
    ASSERT_EQ(alone.run.status, 0) << alone.run.err;
    want_file = alone.extract;
    const std::string loc = " Now extracting Location   Data        \r";
    const std::string bathy = " Now extracting Bathymetry Data        \r";
    progress = {loc, loc, bathy, bathy};
  }
  // Temperature comes before ice cover whatever the test asks for, because the main routine runs
  // the passes in that order. The screen keeps the same order.
  if (c.temperature) {
    want_file += temperature_section(b, c.first, c.last);
    progress = progress + pass_progress("Temperature", c.first, c.last);
  }
  if (c.ice) {
    want_file += ice_section(b, c.first, c.last);
    progress = progress + pass_progress("Ice Cover", c.first, c.last);
  }

  const Outcome o = run_gridpull(b, answers(c.kinds, c.first, c.last));
  EXPECT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_EQ(o.run.err, "");
  EXPECT_EQ(o.extract, want_file);
  // The progress of the gridpoint steps and both passes goes through one call, so a single blank
  // is dropped in the whole run.
  EXPECT_EQ(o.run.out, dialogue_screen(true) + screen_after_dialogue(progress) + kClosing);
}

// The 150-byte record has 102 codes but only 5 points, which shows that the rows follow the
// record. The case names become part of the test names, so they must be distinct and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Daily, Kinds,
    ::testing::Values(KindsCase{"TemperatureJune", "3", 6, 6, 52, 4, "", true, false, false},
                      KindsCase{"IceJanuary", "4", 1, 1, 52, 4, "", false, true, false},
                      KindsCase{"BothJuneMoreCodesThanPoints", "3,4", 6, 6, 150, 5, "Lake Superior test base",
                                true, true, false},
                      KindsCase{"AllFourJanuary", "1,2,3,4", 1, 1, 52, 4, "", true, true, true}),
    [](const ::testing::TestParamInfo<KindsCase>& i) { return std::string(i.param.name); });

// The first group of June written out by hand, and the section's ends.
TEST(DailyByHand, JuneTemperatureAndIce) {
  LakeBase b = standard_base(52, 4);  // the title lies beyond the record: blanks
  only_months(b, 6, 6);
  // The literals below do not go through the section builders, so they also catch an error that
  // those helpers and the program have in common.
  const Outcome o = run_gridpull(b, answers("3,4", 6, 6));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const auto lines = lines_of(o.extract);
  // The loop below indexes the first lines without a check, so a short file has to stop the test
  // here.
  ASSERT_GT(lines.size(), 20u);
  const std::vector<std::string> head = {
      "Data for                               ",
      "The following water temp data (deg C) is for                               ",
      "There are     4 gridpoints.   -99 indicates ice covered.",
      "The following water temp data (deg C) is for                               ",
      "There are     4 gridpoints.   -99 indicates ice covered.",
      "GPNum   6/01  6/02  6/03  6/04  6/05  6/06  6/07  6/08  6/09  6/10  6/11",
      // Days of year 152 to 162.
      "Mean  152.00153.00154.00155.00156.00157.00158.00159.00160.00161.00162.00",
      "StdDv   0.00  0.25  0.50  0.75  1.00  1.25  1.50  1.75  0.00  0.25  0.50",
      "Min    -2.50 -0.50 -1.50 -2.50 -0.50 -1.50 -2.50 -0.50 -1.50 -2.50 -0.50",
      "Max    52.75 53.75 54.75 55.75 56.75 57.75 58.75 59.75 20.75 21.75 22.75",
      "    1 157.00158.00159.00160.00161.00162.00163.00164.00165.00166.00167.00",
      "    2 162.00163.00164.00165.00166.00167.00168.00169.00170.00171.00172.00",
      "    3 167.00168.00169.00170.00171.00172.00173.00174.00175.00176.00177.00",
      "    4 172.00173.00174.00175.00176.00177.00178.00179.00180.00181.00182.00",
      "",
      "GPNum   6/12  6/13  6/14  6/15  6/16  6/17  6/18  6/19  6/20  6/21  6/22",
  };
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;

  // The last temperature group (8 days), two empty lines, then the ice heading.
  const std::string tail_of_temperature =
      "GPNum   6/23  6/24  6/25  6/26  6/27  6/28  6/29  6/30\r\n"
      "Mean  174.00175.00176.00177.00178.00179.00180.00181.00\r\n";
  // 23 June is day 151 + 23 = 174, the first mean of the last group. Row 4 adds 20 to the day,
  // which gives the 194 in the next check.
  EXPECT_NE(o.extract.find(tail_of_temperature), std::string::npos);
  EXPECT_NE(o.extract.find("    4 194.00195.00196.00197.00198.00199.00200.00201.00\r\n\r\n\r\n"
                           "The following ice cover data (%) is for                               \r\n"
                           "There are     4 gridpoints.\r\n"),
            std::string::npos);
  // The ice cover tables end with the last value row of 23 to 30 June: 54 characters.
  const std::string last_row = "    4      0     0     0     0     0     0     0     0\r\n";
  // Without this check the subtraction below would wrap around for a short file, and `substr`
  // would throw. The zeros in the row come from codes 194 to 201, which are temperatures and no
  // ice class.
  ASSERT_GE(o.extract.size(), last_row.size());
  EXPECT_EQ(o.extract.substr(o.extract.size() - last_row.size()), last_row);
}

// ---- the walk -------------------------------------------------------------------

struct WalkCase {
  const char* name;
  const char* kinds;
  int first, last;
  // The number of tables is the day count divided by 11, rounded up: 31 days give 3 and 365 give
  // 34. It is written out here to check the grouping without `groups_of`.
  std::size_t groups;
  const char* first_label_line;
  const char* last_label_line;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class Walk : public ::testing::TestWithParam<WalkCase> {};

// Records outside the range would show (or fail) if read, and the file ends
// right after the last record the range needs.
TEST_P(Walk, GroupsLabelsAndRecordsRead) {
  const WalkCase& c = GetParam();
  LakeBase b = standard_base(50, 2);
  only_months(b, c.first, c.last);
  // A kind other than exactly "3" is treated as ice cover, so this test takes a single daily kind
  // per case.
  const bool temperature = std::string(c.kinds) == "3";
  const Outcome o = run_gridpull(b, answers(c.kinds, c.first, c.last));
  ASSERT_EQ(o.run.status, 0) << o.run.err;

  const std::string section =
      temperature ? temperature_section(b, c.first, c.last) : ice_section(b, c.first, c.last);
  EXPECT_EQ(o.extract, title_line(b) + section);
  EXPECT_EQ(o.run.out, dialogue_screen(true) +
                           screen_after_dialogue(pass_progress(temperature ? "Temperature" : "Ice Cover",
                                                               c.first, c.last)) +
                           kClosing);

  // Reads the label lines back from the extract and compares them with literals, which holds even
  // if `label_line` and the program made the same mistake.
  std::vector<std::string> label_lines;
  for (const auto& l : lines_of(o.extract)) {
    if (l.rfind("GPNum", 0) == 0) label_lines.push_back(l);
  }
  // `front` and `back` below need at least one label line, so a wrong count ends the test here.
  ASSERT_EQ(label_lines.size(), c.groups);
  EXPECT_EQ(label_lines.front(), c.first_label_line);
  EXPECT_EQ(label_lines.back(), c.last_label_line);
  for (std::size_t g = 0; g + 1 < label_lines.size(); ++g) EXPECT_EQ(label_lines[g].size(), 72u);
  // 999.75 is the mean given to days outside the range. It can show only in the temperature cases,
  // since the ice cover tables print no statistics.
  EXPECT_EQ(o.extract.find("999.75"), std::string::npos);
}

// The ranges differ in how they end. The whole year is 33 x 11 = 363 days plus two, January and
// February are 55 plus four, and March to November is 275 = 25 x 11, so its last table is full.
INSTANTIATE_TEST_SUITE_P(
    Daily, Walk,
    ::testing::Values(
        WalkCase{"January", "3", 1, 1, 3,
                 "GPNum   1/01  1/02  1/03  1/04  1/05  1/06  1/07  1/08  1/09  1/10  1/11",
                 "GPNum   1/23  1/24  1/25  1/26  1/27  1/28  1/29  1/30  1/31"},
        WalkCase{"June", "4", 6, 6, 3,
                 "GPNum   6/01  6/02  6/03  6/04  6/05  6/06  6/07  6/08  6/09  6/10  6/11",
                 "GPNum   6/23  6/24  6/25  6/26  6/27  6/28  6/29  6/30"},
        WalkCase{"JanuaryFebruary", "3", 1, 2, 6,
                 "GPNum   1/01  1/02  1/03  1/04  1/05  1/06  1/07  1/08  1/09  1/10  1/11",
                 "GPNum   2/25  2/26  2/27  2/28"},
        WalkCase{"WholeYear", "4", 1, 12, 34,
                 "GPNum   1/01  1/02  1/03  1/04  1/05  1/06  1/07  1/08  1/09  1/10  1/11",
                 "GPNum  12/30 12/31"},
        WalkCase{"MarchToNovember", "3", 3, 11, 25,
                 "GPNum   3/01  3/02  3/03  3/04  3/05  3/06  3/07  3/08  3/09  3/10  3/11",
                 "GPNum  11/20 11/21 11/22 11/23 11/24 11/25 11/26 11/27 11/28 11/29 11/30"}),
    [](const ::testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

// The third group starts at day 23, takes the last nine days of January and is filled up with 1
// and 2 February, days 32 and 33. A month end must not close a group.
TEST(Walk, GroupAcrossTheMonthEnd) {
  LakeBase b = standard_base(50, 2);
  only_months(b, 1, 2);
  const Outcome o = run_gridpull(b, answers("3", 1, 2));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_NE(o.extract.find("GPNum   1/23  1/24  1/25  1/26  1/27  1/28  1/29  1/30  1/31  2/01  2/02\r\n"
                           "Mean   23.00 24.00 25.00 26.00 27.00 28.00 29.00 30.00 31.00 32.00 33.00\r\n"),
            std::string::npos);
}

// March to November ends with a full group and no flush: its last value row
// is followed by the two empty lines alone.
TEST(Walk, FullLastGroupWithoutFlush) {
  LakeBase b = standard_base(50, 2);
  only_months(b, 3, 11);
  const Outcome o = run_gridpull(b, answers("3", 3, 11));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  // Days of year 324 to 334; codes day + 10.
  const std::string end = "    2  78.00 79.00 80.00 81.00 82.00 83.00 84.00 85.00 86.00 87.00 88.00\r\n\r\n\r\n";
  // The last row shows 78 to 88 because the codes are bytes: 324 + 10 = 334 wraps to 78. The size
  // is checked first so that the subtraction below cannot wrap.
  ASSERT_GE(o.extract.size(), end.size());
  EXPECT_EQ(o.extract.substr(o.extract.size() - end.size()), end);
}

// ---- the progress line -------------------------------------------------------------

TEST(ProgressLine, FiftySixBytesAndPercentagesCutDown) {
  LakeBase b = standard_base(50, 2);
  only_months(b, 6, 6);
  const Outcome o = run_gridpull(b, answers("3,4", 6, 6));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  // June has 30 days, so the percentages are 100 / 30 = 3, 200 / 30 = 6 and 2900 / 30 = 96, each
  // cut down. Rounding would give 7 and 97 for the last two.
  const std::string day1 = " Now extracting  Temperature Data for June          3% \r";
  const std::string day2 = " Now extracting  Temperature Data for June          6% \r";
  const std::string day29 = " Now extracting  Temperature Data for June         96% \r";
  const std::string day30 = " Now extracting  Temperature Data for June        100% \r";
  const std::string ice1 = " Now extracting    Ice Cover Data for June          3% \r";
  const std::string ice30 = " Now extracting    Ice Cover Data for June        100% \r";
  for (const auto* l : {&day1, &day29, &day30, &ice1}) EXPECT_EQ(l->size(), 56u);
  const std::string& out = o.run.out;
  const std::string dialogue = dialogue_screen(true);
  ASSERT_EQ(out.substr(0, dialogue.size()), dialogue);
  // Right after the answer the first line's blank is not shown.
  EXPECT_EQ(out.substr(dialogue.size(), 57), "\r" + day1.substr(1) + day2.substr(0, 1));
  EXPECT_NE(out.find(day29 + day30), std::string::npos);
  // The ice cover pass starts again at the first day, with no line between.
  EXPECT_NE(out.find(day30 + ice1), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - ice30.size() - kClosing.size()), ice30 + kClosing);
  // 30 days in two passes make 60 lines of 56 bytes. The first line's missing blank does not
  // change the sum, because the return after the answer takes its place.
  EXPECT_EQ(out.size(), dialogue.size() + 60 * 56 + kClosing.size());
}

TEST(ProgressLine, MonthOfTheGroupBeingFilled) {
  LakeBase b = standard_base(50, 2);
  only_months(b, 1, 2);
  const Outcome o = run_gridpull(b, answers("3", 1, 2));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  // Days done 32 to 35 of 59: 1 to 3 February still fill the group of 23 January.
  for (const char* line : {" Now extracting  Temperature Data for January      54% \r",
                           " Now extracting  Temperature Data for January      55% \r",
                           " Now extracting  Temperature Data for January      57% \r",
                           " Now extracting  Temperature Data for February     59% \r"}) {
    EXPECT_NE(o.run.out.find(line), std::string::npos) << line;
  }
  // Day 35 of 59 gives 3500 / 59 = 59 per cent and is the second day of the group that starts on 3
  // February. The name must have changed by then, so January with 59 may not appear.
  EXPECT_EQ(o.run.out.find(" Now extracting  Temperature Data for January      59% \r"), std::string::npos);
}

TEST(ProgressLine, FirstDayOfALongRangeIsZero) {
  LakeBase b = standard_base(50, 2);
  // Asks for the whole year, so no day is outside the range and `only_months` is not needed. Day 3
  // is still 300 / 365 = 0 per cent, and day 4 is the first to show 1.
  const Outcome o = run_gridpull(b, answers("4", 1, 12));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const std::string dialogue = dialogue_screen(true);
  EXPECT_EQ(o.run.out.substr(dialogue.size(), 57),
            "\rNow extracting    Ice Cover Data for January       0% \r ");
  // Days 2 to 4 of 365.
  EXPECT_NE(o.run.out.find(" Now extracting    Ice Cover Data for January       0% \r"
                           " Now extracting    Ice Cover Data for January       0% \r"
                           " Now extracting    Ice Cover Data for January       1% \r"),
            std::string::npos);
  EXPECT_NE(o.run.out.find(" Now extracting    Ice Cover Data for December    100% \r \r\n Finished!"),
            std::string::npos);
}

// ---- the conversion ------------------------------------------------------------------

// Halves go away from zero; every record of a group has the same pair, so
// the output is the same whichever day's pair decodes it.
TEST(Conversion, HalvesAwayFromZero) {
  // A scale of 8 makes exact ties in binary. 13 / 8 = 1.625 is 162.5 hundredths and must print
  // 1.63, where rounding to even would give 1.62. With offset 20, (11 - 20) / 8 = -1.125 must
  // print -1.13.
  LakeBase b = standard_base(53, 5);
  for (int d = 32; d <= 59; ++d) {
    DailyImage& im = b.days[static_cast<std::size_t>(d - 1)];
    im.head.code_scale = 8;
    // February is days 32 to 59, so its second group is days 43 to 53. Only that group gets the
    // offset that makes the results negative.
    im.head.code_offset = (d >= 43 && d <= 53) ? 20 : 0;  // the second group
    im.codes = {11, 0, 10, 13, 255};
  }
  only_months(b, 2, 2);
  const Cell cell = [](const DailyImage& day, int row) -> std::string {
    static const char* const offset0[] = {"  1.38", "-99.99", "-99.99", "  1.63", " 31.88"};
    static const char* const offset20[] = {" -1.13", "-99.99", "-99.99", " -0.88", " 29.38"};
    return (day.head.code_offset == 20 ? offset20 : offset0)[row - 1];
  };
  const Outcome o = run_gridpull(b, answers("3", 2, 2));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_EQ(o.extract, title_line(b) + temperature_section(b, 2, 2, cell));
  EXPECT_NE(o.extract.find("    1   1.38  1.38  1.38  1.38  1.38  1.38  1.38  1.38  1.38  1.38  1.38\r\n"),
            std::string::npos);
  EXPECT_NE(o.extract.find("    1  -1.13 -1.13 -1.13 -1.13 -1.13 -1.13 -1.13 -1.13 -1.13 -1.13 -1.13\r\n"),
            std::string::npos);
}

// Each column is decoded with its own record's scale and offset.
TEST(Conversion, EachDayWithItsOwnPair) {
  LakeBase b = standard_base(50, 2);
  struct Pair {
    float scale, offset;
    const char* code50;
    const char* code11;
  };
  // Each row lists scale, offset and the texts for codes 50 and 11. The fourth gives (50 - 10) / 8
  // = 5.00 and (11 - 10) / 8 = 0.125, printed as 0.13. The four scales differ, since the cell rule
  // below finds the pair by its scale.
  const Pair pairs[4] = {{1, 0, " 50.00", " 11.00"},
                         {2, 10, " 20.00", "  0.50"},
                         {4, 0, " 12.50", "  2.75"},
                         {8, 10, "  5.00", "  0.13"}};
  for (int d = 1; d <= 31; ++d) {
    DailyImage& im = b.days[static_cast<std::size_t>(d - 1)];
    im.head.code_scale = pairs[d % 4].scale;
    im.head.code_offset = pairs[d % 4].offset;
    im.codes = {50, 11};
  }
  // The last day of the second group decodes nothing: its scale of 0 is no fault.
  b.days[21].head.code_scale = 0;
  // Index 21 is day 22, the last column of the second group. Codes 5 and 10 are not temperatures,
  // so no division takes place. A program that decoded the whole group with its last record's pair
  // would fault here.
  b.days[21].codes = {5, 10};
  only_months(b, 1, 1);
  const Cell cell = [&](const DailyImage& day, int row) -> std::string {
    if (day.head.code_scale == 0) return "-99.99";
    for (const Pair& p : pairs) {
      if (p.scale == day.head.code_scale) return row == 1 ? p.code50 : p.code11;
    }
    // Reached only if a day has a scale that is not in the table. The odd text then makes the file
    // comparison fail.
    return "?";
  };
  const Outcome o = run_gridpull(b, answers("3", 1, 1));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_EQ(o.extract, title_line(b) + temperature_section(b, 1, 1, cell));
  EXPECT_NE(o.extract.find("GPNum   1/01  1/02  1/03  1/04  1/05  1/06  1/07  1/08  1/09  1/10  1/11\r\n"
                           "Mean    1.00  2.00  3.00  4.00  5.00  6.00  7.00  8.00  9.00 10.00 11.00\r\n"),
            std::string::npos);
  EXPECT_NE(o.extract.find("    1  20.00 12.50  5.00 50.00 20.00 12.50  5.00 50.00 20.00 12.50  5.00\r\n"
                           "    2   0.50  2.75  0.13 11.00  0.50  2.75  0.13 11.00  0.50  2.75  0.13\r\n"),
            std::string::npos);
}

// -99.99 is the lowest temperature that fits F6.2, 327.67 the highest value.
TEST(Conversion, EdgesOfTheField) {
  LakeBase b = standard_base(51, 3);
  // The values stand in the order mean, deviation, minimum, maximum, scale, offset. Code 11 with
  // offset 111 gives -100.00, seven characters and so asterisks. This is an overflow of the
  // printed field only, and the run still ends normally.
  b.days[0].head = {1000.0f, 0.25f, -100.0f, -99.99f, 1, 111};
  b.days[0].codes = {11, 12, 0};
  b.days[1].head = {-100.25f, 0, 0, 0, 1, 110.99f};
  b.days[1].codes = {11, 110, 111};
  // 255 + 72.67 = 327.67 is 32767 hundredths, the largest 16-bit integer. One hundredth more is
  // the `AboveTheTable` fault case.
  b.days[2].head = {3, 0, 0, 999.99f, 1, -72.67f};
  b.days[2].codes = {255, 11, 0};
  only_months(b, 1, 1);
  const Outcome o = run_gridpull(b, answers("3", 1, 1));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const auto lines = lines_of(o.extract);
  ASSERT_GT(lines.size(), 13u);
  // The indexes follow the layout: the title at 0, the headings at 1 to 4, the labels at 5, the
  // statistics at 6 to 9 and the three value rows from 10. The mean 1000.00 and the mean -100.25
  // fill twelve characters with asterisks side by side.
  EXPECT_EQ(lines[6].substr(0, 30), "Mean  ************  3.00  4.00");
  EXPECT_EQ(lines[8].substr(0, 24), "Min   ******  0.00  0.00");
  EXPECT_EQ(lines[9].substr(0, 24), "Max   -99.99  0.00999.99");
  EXPECT_EQ(lines[10].substr(0, 24), "    1 ******-99.99327.67");
  EXPECT_EQ(lines[11].substr(0, 24), "    2 -99.00 -0.99 83.67");
  EXPECT_EQ(lines[12].substr(0, 24), "    3 -99.99  0.01-99.99");
}

// ---- ice percentages ---------------------------------------------------------------

TEST(IceCover, PercentageOfEveryClassWhateverTheScale) {
  LakeBase b = standard_base(48 + 13, 13);
  for (int d = 1; d <= 31; ++d) {
    DailyImage& im = b.days[static_cast<std::size_t>(d - 1)];
    // A scale of 0 and an offset that is not a number would end the run if the ice cover pass
    // decoded with them, so a normal end shows that it does not.
    im.head.code_scale = 0;  // no part in the ice percentages
    im.head.code_offset = std::numeric_limits<float>::quiet_NaN();
    im.codes.clear();
    // Rows 1 to 12 hold the codes 0 to 11 and row 13 holds 255. That covers no value, the ten ice
    // classes and both ends of the temperature codes.
    for (int j = 1; j <= 13; ++j) im.codes.push_back(static_cast<std::uint8_t>(j == 13 ? 255 : j - 1));
  }
  only_months(b, 1, 1);
  const Outcome o = run_gridpull(b, answers("4", 1, 1));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  // Written out instead of taken from `ice_of`, so the helper's formula is not used to check
  // itself.
  const int percent[13] = {0, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0};
  std::vector<std::string> want;
  for (int columns : {11, 11, 9}) {
    for (int j = 1; j <= 13; ++j) {
      std::string row = int_field(j, 5) + " ";
      for (int k = 0; k < columns; ++k) row += int_field(percent[j - 1], 6);
      want.push_back(row);
    }
  }
  std::vector<std::string> got;
  for (const auto& l : lines_of(o.extract)) {
    // Value rows begin with a blank because their row number is right-justified in five
    // characters. Labels, headings and the title begin with a letter and are left out.
    if (!l.empty() && l[0] == ' ') got.push_back(l);
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(want[1], "    2    100   100   100   100   100   100   100   100   100   100   100");
  EXPECT_EQ(want.back().size(), 60u);
}

// ---- fatal ends ------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  float scale, offset;
  std::vector<std::uint8_t> codes;
  // The error kind whose message must appear in the report. The exit status is the same for each
  // case, so the message alone tells them apart.
  lake::ErrorKind kind;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ConversionFault : public ::testing::TestWithParam<FaultCase> {};

// Day 15 is the fault, though the second group's last day (22) is fine.
TEST_P(ConversionFault, EndsTheRunAtTheFlushKeepingEarlierGroups) {
  const FaultCase& c = GetParam();
  LakeBase plain = standard_base(50, 2);
  only_months(plain, 1, 1);
  // `plain` stays without the fault, because the expected first group is built from it. Only the
  // copy is written to the file.
  LakeBase b = plain;
  b.days[14].head.code_scale = c.scale;
  b.days[14].head.code_offset = c.offset;
  b.days[14].codes = c.codes;
  const Outcome o = run_gridpull(b, answers("3", 1, 1));
  EXPECT_EQ(o.run.status, 4);
  EXPECT_NE(o.err.find(lake::message_of(c.kind)), std::string::npos) << o.run.err;
  // Heading, the first group and its empty line.
  const std::string section = temperature_section(plain, 1, 1);
  const std::string first_group_end = "\r\n\r\nGPNum   1/12";
  const auto cut = section.find(first_group_end);
  ASSERT_NE(cut, std::string::npos);
  // The cut keeps the line end of the last row and the empty line, four bytes, and stops before
  // the second label line. No part of a group may reach the extract before its columns are
  // converted.
  EXPECT_EQ(o.extract, title_line(b) + section.substr(0, cut + 4));
  // The 23rd progress line brought the flush; its $ leaves no last advance.
  auto progress = pass_progress("Temperature", 1, 1);
  // Days 12 to 22 are converted when day 23 arrives, after its progress line is out. The fault on
  // day 15 therefore shows 23 lines and not 15.
  progress.resize(23);
  EXPECT_EQ(o.run.out, dialogue_screen(true) + screen_after_dialogue(progress));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// 50 / 0 is a division by zero, while (50 - 50) / 0 is 0 / 0 and so invalid. `OffsetNaN` has code
// 5 in row 1, which is not decoded, and faults in row 2. 255 + 72.68 = 327.68 is 32768 hundredths,
// one more than a 16-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Daily, ConversionFault,
    ::testing::Values(FaultCase{"ScaleZero", 0, 0, {50, 50}, lake::ErrorKind::FpDivZero},
                      FaultCase{"ScaleZeroCodeAtOffset", 0, 50, {50, 5}, lake::ErrorKind::FpInvalid},
                      FaultCase{"ScaleNaN", kNaN, 0, {50, 50}, lake::ErrorKind::FpInvalid},
                      FaultCase{"OffsetNaN", 1, kNaN, {5, 50}, lake::ErrorKind::FpInvalid},
                      FaultCase{"AboveTheTable", 1, -72.68f, {255, 11}, lake::ErrorKind::FpInvalid}),
    [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

TEST(DailyRecord, BeyondTheFileNamesTheLastRecordRead) {
  LakeBase plain = standard_base(50, 2);
  only_months(plain, 1, 1);
  LakeBase b = plain;
  // This must come after `only_months`, which would fill the list up to 31 days again. Day d is
  // stored in record d + 5, so day 20 would be record 25, and the report names 24.
  b.days.resize(19);  // records 6 to 24: day 20 is missing
  const Outcome o = run_gridpull(b, answers("4", 1, 1));
  EXPECT_EQ(o.run.status, 4);
  EXPECT_NE(o.err.find(lake::message_of(lake::ErrorKind::EndOfFile)), std::string::npos) << o.run.err;
  EXPECT_NE(o.err.find("FILE=LAKEBASE.SUP"), std::string::npos) << o.run.err;
  EXPECT_NE(o.err.find("UNIT=11"), std::string::npos) << o.run.err;
  EXPECT_NE(o.err.find("RECORD=24"), std::string::npos) << o.run.err;
  const std::string section = ice_section(plain, 1, 1);
  const auto cut = section.find("\r\n\r\nGPNum   1/12");
  ASSERT_NE(cut, std::string::npos);
  // Days 12 to 19 were read but not yet written, so the extract ends with the first group and its
  // empty line.
  EXPECT_EQ(o.extract, title_line(b) + section.substr(0, cut + 4));
  auto progress = pass_progress("Ice Cover", 1, 1);
  // The progress line of a day appears before its record is read, so the missing day 20 still has
  // one.
  progress.resize(20);
  EXPECT_EQ(o.run.out, dialogue_screen(true) + screen_after_dialogue(progress));
}

// 13,000 codes fill the tables exactly; a point count above 13,000 is only
// printed in the heading.
TEST(CodeCount, ThirteenThousandFits) {
  LakeBase b = standard_base(48 + 13000, 13001);
  only_months(b, 2, 2);
  const Outcome o = run_gridpull(b, answers("3", 2, 2));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  // Compared with `==` inside `EXPECT_TRUE` because a failing `EXPECT_EQ` would print both files,
  // each with three tables of 13,000 rows.
  EXPECT_TRUE(o.extract == title_line(b) + temperature_section(b, 2, 2));
  EXPECT_NE(o.extract.find("There are 13001 gridpoints."), std::string::npos);
}

class CodeCountAbove : public ::testing::TestWithParam<const char*> {};

TEST_P(CodeCountAbove, RefusedAtTheFirstDay) {
  const std::string kinds = GetParam();
  // The header claims only 4 points, so it is the 13,001 codes of the record that are refused. One
  // code more than the tables hold is enough.
  LakeBase b = standard_base(48 + 13001, 4);
  only_months(b, 1, 1);
  const Outcome o = run_gridpull(b, answers(kinds, 1, 1));
  EXPECT_EQ(o.run.status, 4);
  EXPECT_NE(o.err.find(lake::message_of(lake::ErrorKind::Subscript)), std::string::npos) << o.run.err;
  // The heading is written before the first record is handled, so it stands in the extract with no
  // table after it. The single progress line shows 100 / 31 = 3 per cent.
  EXPECT_EQ(o.extract, title_line(b) + (kinds == "3" ? temperature_heading(b) : ice_heading(b)));
  const std::string word = kinds == "3" ? "Temperature" : "Ice Cover";
  EXPECT_EQ(o.run.out, dialogue_screen(true) + screen_after_dialogue({progress_line(word, 1, 3)}));
}

INSTANTIATE_TEST_SUITE_P(Daily, CodeCountAbove, ::testing::Values("3", "4"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return std::string(i.param) == "3" ? "Temperature" : "IceCover";
                         });

}  // namespace

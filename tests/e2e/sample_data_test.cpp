// The sample data as a new user meets it: lake_sample_data writes a folder,
// GRIDPULL and DEPTHNORM run there with their answers piped in, and what
// they write must look like each lake: its own coordinates, depths, seasons,
// ice, and statistics that belong to their own day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/gridpull_screen.h"
#include "support/run_binary.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::kFinished;

// Where the lakes really lie; longitude positive west.
struct LakeCase {
  const char* digit;  // GRIDPULL's lake menu
  const char* code;
  const char* name;
  // The box in degrees. As longitude counts positive to the west, the east edge is the smaller
  // number: 84.3 and 92.1 for Superior.
  double south, north, east, west;
};

const LakeCase kLakes[] = {
    {"1", "SUP", "Superior", 46.4, 49.0, 84.3, 92.1},
    {"2", "MIC", "Michigan", 41.6, 46.1, 84.8, 88.1},
    {"3", "HUR", "Huron", 43.0, 46.3, 79.7, 84.8},
    {"4", "ERI", "Erie", 41.4, 42.9, 78.8, 83.5},
    {"5", "ONT", "Ontario", 43.2, 44.3, 76.0, 79.9},
};

// Sorted by name, because WritesTheTenFilesIntoAnExistingFolder compares this list with the
// directory's entries in order.
const char* const kSampleFiles[] = {"CLIMATOL.ERI", "CLIMATOL.HUR", "CLIMATOL.MIC", "CLIMATOL.ONT", "CLIMATOL.SUP",
                                    "LAKEBASE.ERI", "LAKEBASE.HUR", "LAKEBASE.MIC", "LAKEBASE.ONT", "LAKEBASE.SUP"};


RunResult run(const std::string& binary, std::vector<std::string> args, const std::string& input,
              const std::string& dir) {
  // The braces fill the invocation in the order binary, arguments, input, working directory and
  // the hook for the child process, which stays empty here.
  return testing_support::run_binary({binary, std::move(args), input, dir, {}});
}

// A scratch directory with the sample written into its folder "sample", as
// the README's first command does.
class SampleDir {
 public:
  // The folder does not exist yet; the program has to create it. The command runs in the scratch
  // directory above it.
  SampleDir() : path_(dir_.file("sample")) {
    const RunResult r = run(SAMPLEDATA_BIN, {path_}, "", dir_.path());
    // A constructor cannot use the ASSERT macros, which return from the function. A failed write
    // is therefore recorded, and the test goes on to fail at its own reads.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  // This body runs before dir_ is destroyed, so the scratch directory no longer holds the folder
  // when its own cleanup begins.
  ~SampleDir() { std::filesystem::remove_all(path_); }
  // A copy would name the same folder, and the first of the two to be destroyed would remove it
  // under the other.
  SampleDir(const SampleDir&) = delete;
  SampleDir& operator=(const SampleDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  // Must stay declared before path_: members are initialised in this order, and path_ is made from
  // dir_.
  ScratchDir dir_;
  std::string path_;
};

// Splits at CR LF and keeps empty lines, which daily_section needs between its groups.
// "a\r\n\r\nb" gives "a", "" and "b"; a line end at the very end of the text adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Reads a number from fixed columns. A line too short for the field gives NaN, which fails the
// equality and range checks it is put through. The cut also stops strtod from running on into the
// next column, since neighbouring fields may touch.
double field(const std::string& line, std::size_t from, std::size_t width) {
  if (line.size() < from + width) return std::nan("");
  return std::strtod(line.substr(from, width).c_str(), nullptr);
}

// " Minimum Bathymetry (m)   =    1.00    Maximum Bathymetry (m)   =  406.00"
double maximum_depth(const std::string& line) {
  // The line holds two values, so the last equals sign is the one in front of the maximum, 406 in
  // the example.
  return std::strtod(line.substr(line.rfind('=') + 1).c_str(), nullptr);
}

// Returns the index of the first line at or after `from` that begins with the prefix, or
// lines.size() when there is none; callers test for that value or let it end their loop.
std::size_t find_line(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return lines.size();
}

// One day of a daily section: its label, four statistics (temperature only)
// and one value per byte code.
struct Day {
  std::string label;
  // In the order of the file's lines: mean, standard deviation, minimum, maximum.
  double stats[4] = {0, 0, 0, 0};
  // values[j] belongs to row j + 1, so the same index in the temperature and the ice section means
  // the same gridpoint.
  std::vector<double> values;
};

// Reads the day groups that follow lines[from] until the next heading.
std::vector<Day> daily_section(const std::vector<std::string>& lines, std::size_t from, std::size_t code_count,
                               bool with_stats) {
  std::vector<Day> days;
  std::size_t i = find_line(lines, "GPNum ", from);
  while (i < lines.size() && lines[i].rfind("GPNum ", 0) == 0) {
    // The heading is six characters, then six for each day: a line of 48 characters holds (48 - 6)
    // / 6 = 7 days. Each label fills the last five of its six, hence the offset of 7.
    const std::size_t columns = (lines[i].size() - 6) / 6;
    // The index of this group's first day in the result; the rows below are read across the group
    // and appended to days[first + k].
    const std::size_t first = days.size();
    for (std::size_t k = 0; k < columns; ++k) days.push_back({lines[i].substr(7 + 6 * k, 5), {}, {}});
    ++i;
    if (with_stats) {
      // The statistics stand between the heading and the gridpoint rows, one line for each of the
      // four. lines.at throws if the file ends too early, where plain indexing would read past the
      // end.
      for (int s = 0; s < 4; ++s, ++i)
        for (std::size_t k = 0; k < columns; ++k) days[first + k].stats[s] = field(lines.at(i), 6 + 6 * k, 6);
    }
    for (std::size_t row = 1; row <= code_count; ++row, ++i) {
      const std::string& line = lines.at(i);
      // The row's own number must match the count, which shows at once if the reading has slipped
      // by a line.
      EXPECT_EQ(field(line, 0, 5), static_cast<double>(row)) << line;
      for (std::size_t k = 0; k < columns; ++k) days[first + k].values.push_back(field(line, 6 + 6 * k, 6));
    }
    // After the empty line the loop goes on only at another "GPNum " heading. The temperature
    // section therefore ends by itself at the heading of the ice section.
    if (i < lines.size() && lines[i].empty()) ++i;  // between groups
  }
  return days;
}

// Counts the rows that break a rule and keeps the first, so that one broken
// rule gives one failure, not one per gridpoint.
class Tally {
 public:
  void check(bool ok, const std::string& what) {
    // The count rises only for a broken rule, since && skips its right side when ok is true; the
    // text is kept while the count was still 0.
    if (!ok && count_++ == 0) first_ = what;
  }
  int count() const { return count_; }
  const std::string& first() const { return first_; }

 private:
  int count_ = 0;
  std::string first_;
};

std::string row_name(const std::string& label, std::size_t j) { return label + " row " + std::to_string(j + 1); }

// The average of the daily means over the days first to last, both included and counted from 0;
// first must not exceed last.
double mean_of(const std::vector<Day>& days, std::size_t first, std::size_t last) {
  double sum = 0;
  for (std::size_t d = first; d <= last; ++d) sum += days[d].stats[0];
  return sum / static_cast<double>(last - first + 1);
}

void PrintTo(const LakeCase& lake, std::ostream* os) { *os << lake.code; }

class SampleLake : public testing::TestWithParam<LakeCase> {};

TEST_P(SampleLake, GridpullExtractsEveryDataKindOverTheWholeYear) {
  const LakeCase& lake = GetParam();
  const SampleDir dir;
  const std::string& sample = dir.path();

  // All four kinds from January to December; for Michigan the input is 2, then 1,2,3,4, then 1,
  // then 12.
  const RunResult r = run(GRIDPULL_BIN, {}, std::string(lake.digit) + "\n1,2,3,4\n1\n12\n", sample);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_GE(r.out.size(), kFinished.size());
  EXPECT_EQ(r.out.substr(r.out.size() - kFinished.size()), kFinished);
  EXPECT_FALSE(testing_support::file_exists(sample + "/SCRATCH.TMP"));

  const std::vector<std::string> lines = lines_of(read_file(sample + "/DATAOUT." + lake.code));
  // Guards the fixed lines read below, up to lines[6].
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0].substr(0, 9), "Data for ");
  EXPECT_NE(lines[0].find(lake.name), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("synthetic"), std::string::npos) << lines[0];

  // Header block: a record of 48 bytes of head and one code per gridpoint.
  ASSERT_EQ(lines[1].substr(0, 15), " Record Length=");
  const int record_length = static_cast<int>(field(lines[1], 15, 6));
  const int points = static_cast<int>(field(lines[1], 38, 6));
  EXPECT_GE(points, 100);
  EXPECT_LE(points, 1000);
  // With 100 gridpoints the length is 148. The lower bound of 138 matters just for fewer than 90
  // gridpoints.
  EXPECT_EQ(record_length, std::max(138, 48 + points));
  const std::string base = read_file(sample + "/LAKEBASE." + lake.code);
  // Five records come before the 365 daily ones, 370 in all.
  EXPECT_EQ(base.size(), 370u * static_cast<unsigned>(record_length));
  const std::size_t code_count = static_cast<std::size_t>(record_length - 48);

  // Location and bathymetry table: every gridpoint inside the lake's box.
  const std::size_t table = find_line(lines, "GPNum   Lat   Lon  Bth(meters)");
  // Makes the last row, table + points, a valid index. It also catches a missing heading, for
  // which table would be lines.size().
  ASSERT_LT(table + points, lines.size());
  const double max_depth = maximum_depth(lines[6]);
  int deepest = 0;
  Tally outside, shallow;
  for (int g = 1; g <= points; ++g) {
    const std::string& row = lines[table + g];
    // The four columns are 5 + 6 + 6 + 5 = 22 characters wide: number, latitude, longitude and
    // depth.
    ASSERT_EQ(row.size(), 22u) << row;
    ASSERT_EQ(field(row, 0, 5), static_cast<double>(g)) << row;
    const double lat = field(row, 5, 6), lon = field(row, 11, 6), depth = field(row, 17, 5);
    outside.check(lat >= lake.south && lat <= lake.north && lon >= lake.east && lon <= lake.west, row);
    shallow.check(depth >= 1, row);
    deepest = std::max(deepest, static_cast<int>(depth));
  }
  EXPECT_EQ(outside.count(), 0) << "gridpoints outside " << lake.south << "-" << lake.north << " N, " << lake.east
                                << "-" << lake.west << " W, the first: " << outside.first();
  EXPECT_EQ(shallow.count(), 0) << "depths below 1 m, the first: " << shallow.first();
  // The maximum in the header must be reached by a gridpoint of the table, not merely bound it.
  EXPECT_EQ(static_cast<double>(deepest), max_depth);

  // Water temperatures: each day's statistics are those of its own values.
  const std::size_t temp = find_line(lines, "The following water temp data (deg C) is for ");
  const std::size_t ice = find_line(lines, "The following ice cover data (%) is for ");
  ASSERT_LT(ice, lines.size());
  const std::vector<Day> temps = daily_section(lines, temp, code_count, true);
  const std::vector<Day> cover = daily_section(lines, ice, code_count, false);
  // Both sections need all 365 days, because the loop below pairs them by index.
  ASSERT_EQ(temps.size(), 365u);
  ASSERT_EQ(cover.size(), 365u);
  EXPECT_EQ(temps[0].label, " 1/01");
  EXPECT_EQ(temps[364].label, "12/31");
  int iced_days = 0, summer_ice = 0;
  Tally percentages, either, range;
  for (std::size_t d = 0; d < 365; ++d) {
    const Day& t = temps[d];
    double sum = 0, squares = 0, low = 1e9, high = -1e9;
    int open = 0, iced = 0;
    for (std::size_t j = 0; j < code_count; ++j) {
      const double pct = cover[d].values[j];
      percentages.check(pct >= 0 && pct <= 100 && std::fmod(pct, 10) == 0, row_name(t.label, j));
      // Every gridpoint has either a temperature or an ice class.
      if (t.values[j] == -99.99) {
        either.check(pct > 0, row_name(t.label, j));
        ++iced;
        // Leaves the -99.99 out of the sums and extremes, as the file's statistics cover the
        // gridpoints with a temperature.
        continue;
      }
      either.check(pct == 0, row_name(t.label, j));
      range.check(t.values[j] >= 0 && t.values[j] <= 30, row_name(t.label, j));
      sum += t.values[j];
      squares += t.values[j] * t.values[j];
      low = std::min(low, t.values[j]);
      high = std::max(high, t.values[j]);
      ++open;
    }
    // Without an open gridpoint the mean below would divide by zero.
    ASSERT_GT(open, 0) << t.label;
    const double mean = sum / open;
    // The printed values have two decimals. Rounding them shifts the mean by at most 0.005 and
    // rounding the printed mean adds as much again, so the two can differ by about 0.01.
    EXPECT_NEAR(t.stats[0], mean, 0.011) << t.label;
    // Divides by the number of values, not by one less. With equal values rounding can push the
    // difference just below zero, where the square root would be NaN; max prevents that.
    EXPECT_NEAR(t.stats[1], std::sqrt(std::max(0.0, squares / open - mean * mean)), 0.02) << t.label;
    // No tolerance is needed here or for the maximum: each is one of the printed values itself.
    EXPECT_EQ(t.stats[2], low) << t.label;
    EXPECT_EQ(t.stats[3], high) << t.label;
    if (iced > 0) ++iced_days;
    // Counted from 0, June 1 is day 31 + 28 + 31 + 30 + 31 = 151, and September 30 is 122 days on,
    // at 272.
    if (iced > 0 && d >= 151 && d <= 272) ++summer_ice;  // June to September
  }
  EXPECT_EQ(percentages.count(), 0) << "bad ice percentages, the first: " << percentages.first();
  EXPECT_EQ(either.count(), 0) << "neither or both of temperature and ice, the first: " << either.first();
  EXPECT_EQ(range.count(), 0) << "temperatures outside 0-30, the first: " << range.first();
  EXPECT_GE(iced_days, 30);
  EXPECT_EQ(summer_ice, 0);
  // The seasons: July and August well above January and February.
  EXPECT_GT(mean_of(temps, 181, 242), mean_of(temps, 0, 58) + 8.0);
}

TEST_P(SampleLake, DepthnormReportsProfilesThatCoolWithDepth) {
  const LakeCase& lake = GetParam();
  const SampleDir dir;
  const std::string& sample = dir.path();

  const RunResult r = run(DEPTHNORM_BIN, {lake.code}, "", sample);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = lines_of(read_file(sample + "/ASC_PROF." + lake.code));
  ASSERT_GT(lines.size(), 7u);
  EXPECT_NE(lines[0].find(lake.name), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("synthetic"), std::string::npos) << lines[0];

  // The profiles reach the deepest gridpoint of the lake's data base.
  ASSERT_EQ(lines[5].substr(0, 65), "The temperature is in degrees Celsius and the depth range is 0 - ");
  // The range begins at metre 0, so "0 - 405" means 406 rows. That count must equal the maximum
  // depth GRIDPULL reports for the same lake.
  const int depth_count = static_cast<int>(field(lines[5], 65, 3)) + 1;
  EXPECT_LE(depth_count, 500);
  const RunResult bathymetry = run(GRIDPULL_BIN, {}, std::string(lake.digit) + "\n2\n", sample);
  ASSERT_EQ(bathymetry.status, 0) << bathymetry.err;
  const std::vector<std::string> extract = lines_of(read_file(sample + "/DATAOUT." + lake.code));
  ASSERT_GT(extract.size(), 6u);
  EXPECT_EQ(maximum_depth(extract[6]), static_cast<double>(depth_count)) << extract[6];

  // Every day block of every month, each day's column non-increasing downward.
  int blocks = 0;
  Tally range, warmer_below;
  double january_surface = 0, july_surface = 0;
  for (std::size_t i = find_line(lines, "                    Normal Lake Temperature Profiles for "); i < lines.size();
       i = find_line(lines, "                    Normal Lake Temperature Profiles for ", i + 1)) {
    // The heading is 20 blanks and 37 characters of text, so the month's three letters begin at
    // column 57.
    const std::string month = lines[i].substr(57, 3);
    const std::size_t first_row = i + 6;
    ASSERT_LT(first_row + depth_count, lines.size());
    // The blocks hold up to twelve days, which splits a month in three; February's 28 days leave
    // 28 - 24 = 4 for its last block, the smallest.
    const std::size_t days = (lines[first_row].size() - 6) / 6;
    ASSERT_GE(days, 4u);
    for (std::size_t k = 0; k < days; ++k) {
      // Starts afresh for each day, so that metre 0 passes whatever its value and no column is
      // compared with its neighbour.
      double above = 1e9;
      for (int m = 0; m < depth_count; ++m) {
        const std::string& row = lines[first_row + m];
        ASSERT_EQ(field(row, 0, 3), static_cast<double>(m)) << month << " " << row;
        const double t = field(row, 6 + 6 * k, 6);
        const std::string where = month + " day column " + std::to_string(k + 1) + " metre " + std::to_string(m);
        range.check(t >= 0 && t <= 30, where);
        warmer_below.check(t <= above, where);
        above = t;
      }
    }
    if (month == "JAN" && blocks == 0) january_surface = field(lines[first_row], 6, 6);
    // Taken from the first July block alone, as the value is no longer 0 afterwards. Column 11,
    // counted from 0, is July 12; the January value is that of January 1.
    if (month == "JUL" && july_surface == 0) july_surface = field(lines[first_row], 6 + 6 * 11, 6);
    ++blocks;
  }
  EXPECT_EQ(range.count(), 0) << "temperatures outside 0-30, the first: " << range.first();
  EXPECT_EQ(warmer_below.count(), 0) << "warmer than the metre above, the first: " << warmer_below.first();
  EXPECT_EQ(blocks, 36);  // twelve months of three blocks
  EXPECT_GT(july_surface, january_surface + 5.0);
}

INSTANTIATE_TEST_SUITE_P(Lakes, SampleLake, testing::ValuesIn(kLakes),
                         [](const testing::TestParamInfo<LakeCase>& param_info) {
                           return std::string(param_info.param.code);
                         });

TEST(SampleData, TwoWritesGiveTheSameBytes) {
  const SampleDir first, second;
  const std::string &a = first.path(), &b = second.path();
  for (const char* name : kSampleFiles) {
    const std::string bytes = read_file(a + "/" + name);
    // Two empty contents would also compare equal, so an empty file has to be refused separately.
    EXPECT_FALSE(bytes.empty()) << name;
    // Compared inside EXPECT_TRUE, so that a difference prints the file's name and not the bytes
    // of two whole data files.
    EXPECT_TRUE(bytes == read_file(b + "/" + name)) << name << " differs between two writes";
  }
}

TEST(SampleData, WritesTheTenFilesIntoAnExistingFolder) {
  ScratchDir dir;
  // Runs from the root directory, so the files can reach the scratch directory only through the
  // argument.
  const RunResult r = run(SAMPLEDATA_BIN, {dir.path()}, "", "/");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.entries(), std::vector<std::string>(std::begin(kSampleFiles), std::end(kSampleFiles)));
}

TEST(SampleData, WithoutAFolderShowsItsUsage) {
  ScratchDir dir;
  const RunResult r = run(SAMPLEDATA_BIN, {}, "", dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("usage: lake_sample_data DIR"), std::string::npos) << r.err;
  EXPECT_TRUE(dir.entries().empty());
}

// An argument that begins with "-" is an option, not a folder name: help
// prints the usage to standard output, any other option is refused with the
// usage on standard error; the first option decides, and no folder is made.
struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  bool usage_on_stdout;  // else on standard error, after the refusal
  // Left empty in the help cases, where no refusal is printed.
  const char* refused;   // the option named in the refusal
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// The dashes alone count as unknown options too. The pairs show the order at work: "-x --help" is
// refused for -x, while "-h --bogus" prints the help with status 0.
const OptionCase kOptions[] = {
    {"LongHelp", {"--help"}, 0, true, ""},
    {"ShortHelp", {"-h"}, 0, true, ""},
    {"UnknownShort", {"-x"}, 2, false, "-x"},
    {"UnknownLong", {"--bogus"}, 2, false, "--bogus"},
    {"DashAlone", {"-"}, 2, false, "-"},
    {"DoubleDashAlone", {"--"}, 2, false, "--"},
    {"HelpAfterAFolder", {"sample", "--help"}, 0, true, ""},
    {"UnknownAfterAFolder", {"sample", "-x"}, 2, false, "-x"},
    {"UnknownBeforeHelp", {"-x", "--help"}, 2, false, "-x"},
    {"HelpBeforeUnknown", {"-h", "--bogus"}, 0, true, ""},
};

class SampleDataOption : public testing::TestWithParam<OptionCase> {};

TEST_P(SampleDataOption, IsNoFolderName) {
  const OptionCase& c = GetParam();
  ScratchDir dir;
  const RunResult r = run(SAMPLEDATA_BIN, c.args, "", dir.path());
  EXPECT_EQ(r.status, c.status) << r.err;
  const std::string usage = "usage: lake_sample_data DIR\n";
  if (c.usage_on_stdout) {
    EXPECT_EQ(r.out.substr(0, usage.size()), usage) << r.out;
    EXPECT_NE(r.out.find("-h, --help"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(r.out, "");
    const std::string refusal = std::string("lake_sample_data: unknown option ") + c.refused + "\n";
    // The usage must follow the refusal directly, with nothing between the two.
    EXPECT_EQ(r.err.substr(0, refusal.size() + usage.size()), refusal + usage) << r.err;
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>()) << "nothing is created";
  // The check above does not end the test, so a folder created by mistake is still there and is
  // removed with its contents.
  for (const std::string& name : dir.entries()) std::filesystem::remove_all(dir.file(name));
}

INSTANTIATE_TEST_SUITE_P(Options, SampleDataOption, testing::ValuesIn(kOptions),
                         [](const testing::TestParamInfo<OptionCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace

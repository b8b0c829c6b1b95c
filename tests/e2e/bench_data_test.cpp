// The benchmark data, end to end: lake_bench_data writes the largest data
// base and profile file, the same bytes every time, and both programs read
// them to a normal end with every value inside its field. The benchmark's
// tools show their usage and make nothing when asked for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/programs.h"
#include "support/run_binary.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;

constexpr std::size_t kLakeBaseSize = 370u * 13048u;
constexpr std::size_t kClimatolSize = 366u * 1014u;  // 14 + 2 x 500 bytes a record

std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(at) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

RunResult make_data(const ScratchDir& dir) {
  return testing_support::run_binary({BENCHDATA_BIN, {dir.path()}, "", dir.path(), {}});
}

TEST(BenchData, LargestFilesSameBytesEveryRun) {
  ScratchDir a, b;
  ASSERT_EQ(make_data(a).status, 0);
  ASSERT_EQ(make_data(b).status, 0);
  const std::string base = read_file(a.file("LAKEBASE.SUP"));
  const std::string clim = read_file(a.file("CLIMATOL.SUP"));
  EXPECT_EQ(base.size(), kLakeBaseSize);
  EXPECT_EQ(clim.size(), kClimatolSize);
  EXPECT_TRUE(base == read_file(b.file("LAKEBASE.SUP")));
  EXPECT_TRUE(clim == read_file(b.file("CLIMATOL.SUP")));
}

TEST(BenchData, GridpullReadsLocationsAndDepthsIntoTheirFields) {
  ScratchDir dir;
  ASSERT_EQ(make_data(dir).status, 0);
  const RunResult r = testing_support::gridpull(dir, "1\n1,2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = crlf_lines(read_file(dir.file("DATAOUT.SUP")));
  // Title, header block, statistics, three heading lines, 13,000 rows, two empty lines.
  ASSERT_EQ(lines.size(), 1u + 4u + 2u + 3u + 13000u + 2u);
  EXPECT_EQ(lines[0], "Data for Lake Superior 1.8 km grid     ");
  EXPECT_EQ(lines[1], " Record Length= 13048   DataPoints   = 13000");
  EXPECT_EQ(lines[2], " Image Rows   =   130   Image Columns=   250");
  EXPECT_EQ(lines[3], " Orbitframe Start Row  =  60   Orbitframe Start Column= 120");
  EXPECT_EQ(lines[4], " Orbitframe End Row    = 189   Orbitframe End Column= 370");
  EXPECT_EQ(lines[8], "There are 13000 gridpoints.");
  for (int g = 1; g <= 13000; ++g) {
    const std::string& row = lines[9 + g];
    char number[8];
    std::snprintf(number, sizeof number, "%5d", g);
    ASSERT_EQ(row.size(), 22u) << "row " << g;
    ASSERT_EQ(row.substr(0, 5), number) << "row " << g;
    ASSERT_EQ(row.find('*'), std::string::npos) << "row " << g << ": " << row;
  }
  EXPECT_EQ(lines[13010], "");
  EXPECT_EQ(lines[13011], "");
}

TEST(BenchData, DepthnormReportsTheWholeYearWithoutOverflow) {
  ScratchDir dir;
  ASSERT_EQ(make_data(dir).status, 0);
  const RunResult r = testing_support::depthnorm(dir, {"SUP"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = crlf_lines(read_file(dir.file("ASC_PROF.SUP")));
  int rulers = 0;
  for (const std::string& line : lines) {
    if (line == std::string(80, '*')) {
      ++rulers;
    } else {
      ASSERT_EQ(line.find('*'), std::string::npos) << line;
    }
  }
  EXPECT_EQ(rulers, 24);  // two after each of the twelve months
  // Report head, then per month three blocks of 8 heading lines and 500
  // depth rows, and 4 closing lines.
  EXPECT_EQ(lines.size(), 7u + 12u * (3u * (8u + 500u) + 4u));
}

// lake_bench_data and bench/run take options as lake_sample_data does: an
// argument that begins with "-" is an option, never a folder; help prints the
// usage to standard output, any other option is refused with the usage on
// standard error, and nothing is made (bench/run's data would be in TMPDIR).
struct UsageCase {
  const char* name;
  bool script;                    // bench/run, else lake_bench_data
  std::vector<std::string> args;  // "BUILD" stands for this build's folder
  int status;
  bool usage_on_stdout;           // else on standard error
  const char* refused;            // the option named in the refusal; "" for none
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

const UsageCase kUsageCases[] = {
    {"DataLongHelp", false, {"--help"}, 0, true, ""},
    {"DataShortHelp", false, {"-h"}, 0, true, ""},
    {"DataHelpAfterAFolder", false, {".", "--help"}, 0, true, ""},
    {"DataUnknownOption", false, {"-x"}, 2, false, "-x"},
    {"DataUnknownBeforeHelp", false, {"--bogus", "-h"}, 2, false, "--bogus"},
    {"DataWithoutAFolder", false, {}, 2, false, ""},
    {"RunLongHelp", true, {"--help"}, 0, true, ""},
    {"RunShortHelp", true, {"-h"}, 0, true, ""},
    {"RunHelpAfterABuild", true, {"BUILD", "--help"}, 0, true, ""},
    {"RunUnknownOption", true, {"--bogus"}, 2, false, "--bogus"},
    {"RunTwoBuilds", true, {"BUILD", "BUILD"}, 2, false, ""},
};

class BenchToolUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BenchToolUsage, MakesNothing) {
  const UsageCase& c = GetParam();
  ScratchDir dir;
  const std::string tool = c.script ? "bench/run" : "lake_bench_data";
  std::vector<std::string> args = {"TMPDIR=" + dir.path(), c.script ? BENCH_SCRIPT : BENCHDATA_BIN};
  for (const std::string& a : c.args) args.push_back(a == "BUILD" ? std::string(BUILD_DIR) : a);
  const RunResult r = testing_support::run_binary({"/usr/bin/env", args, "", dir.path(), {}});
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  const std::string usage = "usage: " + tool + (c.script ? " [BUILD_DIR]\n" : " DIR\n");
  if (c.usage_on_stdout) {
    EXPECT_EQ(r.out.substr(0, usage.size()), usage) << r.out;
    EXPECT_NE(r.out.find("-h, --help"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(r.out, "");
    const std::string refusal = *c.refused ? tool + ": unknown option " + c.refused + "\n" : "";
    EXPECT_EQ(r.err.substr(0, refusal.size() + usage.size()), refusal + usage) << r.err;
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>()) << "nothing is made";
}

INSTANTIATE_TEST_SUITE_P(Options, BenchToolUsage, ::testing::ValuesIn(kUsageCases),
                         [](const ::testing::TestParamInfo<UsageCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace

// bench/run's decision, end to end on this build with one run a case: a bound
// below any ratio fails the run and names every case, a wide one passes, and
// a program that fails fails the run whatever the bound. Its timer hands on
// the status of the run it times and always writes that run's figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;

struct BoundCase {
  const char* name;
  const char* max_ratio;
  const char* broken;  // the program replaced by one that fails at once ("" for none)
  int status;
  bool cases_named;    // every working case named too slow
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class BenchRunBound : public ::testing::TestWithParam<BoundCase> {};

// A build folder of links to this build's binaries in `dir`, `broken`
// pointing at false.
std::string linked_build(const ScratchDir& dir, const std::string& broken) {
  namespace fs = std::filesystem;
  const fs::path root = dir.file("build");
  for (const char* exe :
       {"gridpull/GRIDPULL", "depthnorm/DEPTHNORM", "bench/lake_bench_data", "bench/lake_bench_time"}) {
    const fs::path link = root / exe;
    fs::create_directories(link.parent_path());
    fs::create_symlink(link.filename() == broken ? fs::path("/bin/false") : fs::path(BUILD_DIR) / exe, link);
  }
  return root.string();
}

TEST_P(BenchRunBound, DecidesTheStatus) {
  const BoundCase& c = GetParam();
  ScratchDir dir, builds;
  const std::string build = linked_build(builds, c.broken);
  // TMPDIR keeps bench/run's data in the scratch folder, gone with it.
  const RunResult r = testing_support::run_binary(
      {"/usr/bin/env",
       {"TMPDIR=" + dir.path(), std::string("BENCH_MAX_RATIO=") + c.max_ratio, "BENCH_RUNS=1", BENCH_SCRIPT,
        build},
       "",
       dir.path(),
       {}});
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  for (const char* name : {"GRIDPULL all, 1-12", "GRIDPULL temp, 6-6", "GRIDPULL loc+bath", "DEPTHNORM SUP"}) {
    const std::size_t row = r.out.find(std::string("\n") + name);
    ASSERT_NE(row, std::string::npos) << name;  // its row of the table
    const bool failed = *c.broken && std::string(name).starts_with(c.broken);
    EXPECT_EQ(r.out.substr(row + 1, r.out.find('\n', row + 1) - row - 1).find("FAILED") != std::string::npos, failed)
        << name << "\n" << r.out;
    EXPECT_EQ(r.err.find(std::string("too slow: ") + name + ":") != std::string::npos, c.cases_named && !failed)
        << name << "\n" << r.err;
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Bounds, BenchRunBound,
                         ::testing::Values(BoundCase{"BelowEveryRatio", "0.01", "", 1, true},
                                           BoundCase{"AboveEveryRatio", "1000", "", 0, false},
                                           BoundCase{"FailingGridpull", "1000", "GRIDPULL", 1, false},
                                           BoundCase{"FailingDepthnormBelowEveryRatio", "0.01", "DEPTHNORM", 1, true}),
                         [](const ::testing::TestParamInfo<BoundCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

struct TimerCase {
  const char* name;
  std::vector<std::string> command;
  int status;
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

const TimerCase kTimerCases[] = {
    {"Success", {"/bin/true"}, 0},
    {"Failure", {"/bin/sh", "-c", "exit 4"}, 4},
    {"KilledBySignal", {"/bin/sh", "-c", "kill -TERM $$"}, 128 + 15},
    {"CannotBeStarted", {"/nonexistent/program"}, 127},
    // The CPU time counts what the child waited for: here the inner shell burns it.
    {"CountsWaitedForChildren",
     {"/bin/sh", "-c", "/bin/sh -c 'i=0; while [ $i -lt 50000 ]; do i=$((i+1)); done'; exit 0"},
     0},
};

class BenchTimer : public ::testing::TestWithParam<TimerCase> {};

TEST_P(BenchTimer, HandsOnTheStatusAndWritesTheFigures) {
  const TimerCase& c = GetParam();
  ScratchDir dir;
  std::vector<std::string> args = {dir.file("times.txt")};
  args.insert(args.end(), c.command.begin(), c.command.end());
  const RunResult r =
      testing_support::run_binary({std::string(BUILD_DIR) + "/bench/lake_bench_time", args, "", dir.path(), {}});
  EXPECT_EQ(r.status, c.status) << r.err;
  std::istringstream figures(read_file(dir.file("times.txt")));
  long long wall = -1, user = -1, sys = -1, rss = -1;
  std::string rest;
  figures >> wall >> user >> sys >> rss;
  ASSERT_FALSE(figures.fail()) << figures.str();
  std::getline(figures, rest);
  EXPECT_EQ(rest, "");
  EXPECT_GE(user, 0);
  EXPECT_GE(sys, 0);
  EXPECT_GE(wall, 0);
  EXPECT_GE(rss, 0);
  if (std::string(c.name) == "CountsWaitedForChildren") {
    EXPECT_GT(user + sys, 1000) << "a shell loop of 50,000 rounds takes more than a millisecond";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, BenchTimer, ::testing::ValuesIn(kTimerCases),
                         [](const ::testing::TestParamInfo<TimerCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace

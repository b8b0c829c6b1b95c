// bench/run's bounds, end to end on this build with one run a case: a bound
// below any ratio fails the run and names every case, a wide one passes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

using testing_support::RunResult;
using testing_support::ScratchDir;

struct BoundCase {
  const char* name;
  const char* max_ratio;
  int status;
  bool cases_named;
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class BenchRunBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BenchRunBound, DecidesTheStatus) {
  const BoundCase& c = GetParam();
  ScratchDir dir;
  // TMPDIR keeps bench/run's data in the scratch folder, gone with it.
  const RunResult r = testing_support::run_binary(
      {"/usr/bin/env",
       {"TMPDIR=" + dir.path(), std::string("BENCH_MAX_RATIO=") + c.max_ratio, "BENCH_RUNS=1", BENCH_SCRIPT, BUILD_DIR},
       "",
       dir.path(),
       {}});
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  for (const char* name : {"GRIDPULL all, 1-12", "GRIDPULL temp, 6-6", "GRIDPULL loc+bath", "DEPTHNORM SUP"}) {
    EXPECT_NE(r.out.find(name), std::string::npos) << name;  // its row of the table
    EXPECT_EQ(r.err.find(std::string("too slow: ") + name + ":") != std::string::npos, c.cases_named)
        << name << "\n" << r.err;
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Bounds, BenchRunBound,
                         ::testing::Values(BoundCase{"BelowEveryRatio", "0.01", 1, true},
                                           BoundCase{"AboveEveryRatio", "1000", 0, false}),
                         [](const ::testing::TestParamInfo<BoundCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace

// A fatal error in the middle of the largest runs: every line written before
// it is in the output file, which is the full run's file cut where the run
// stood when its next record could not be read.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::Invocation;
using testing_support::ScratchDir;

struct LargestRun {
  const char* name;
  const char* binary;
  std::vector<std::string> args;
  const char* input;
  const char* data_file;
  const char* output_file;
  off_t record_length;
  int bad_record;  // the record cut in the middle
  // Where the full run's file is cut: the beginning of this text, less `back` bytes.
  const char* cut_before;
  std::size_t back;
  const char* report_head;
};

void PrintTo(const LargestRun& c, std::ostream* os) { *os << c.name; }

RunResult run(const LargestRun& c, const ScratchDir& dir) {
  Invocation invocation;
  invocation.binary = c.binary;
  invocation.args = c.args;
  invocation.input = c.input;
  invocation.dir = dir.path();
  return testing_support::run_binary(invocation);
}

class LargestRunFault : public ::testing::TestWithParam<LargestRun> {};

TEST_P(LargestRunFault, LeavesEveryLineWrittenBeforeIt) {
  const LargestRun& c = GetParam();
  ScratchDir dir;
  ASSERT_EQ(testing_support::run_binary({BENCHDATA_BIN, {dir.path()}, "", dir.path(), {}}).status, 0);
  const RunResult whole = run(c, dir);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(dir.file(c.output_file));
  ASSERT_EQ(::unlink(dir.file(c.output_file).c_str()), 0);

  const off_t cut = (c.bad_record - 1) * c.record_length + c.record_length / 2;
  ASSERT_EQ(::truncate(dir.file(c.data_file).c_str(), cut), 0);
  const RunResult broken = run(c, dir);
  EXPECT_EQ(broken.status, 4);
  EXPECT_EQ(broken.err.rfind(c.report_head, 0), 0u) << broken.err;

  const std::size_t at = full.find(c.cut_before);
  ASSERT_NE(at, std::string::npos);
  ASSERT_GT(at, c.back);
  const std::string left = read_file(dir.file(c.output_file));
  // Far more than one block, and exactly the lines before the failing read.
  EXPECT_GT(left.size(), 8u * 65536u);
  EXPECT_EQ(left.size(), at - c.back);
  EXPECT_TRUE(left == full.substr(0, at - c.back));
  EXPECT_EQ(left.substr(left.size() - 2), "\r\n");
}

const LargestRun kRuns[] = {
    // Day 200 is the second day of the group that begins on day 199: the
    // groups before it, each closed by its empty line, are in the file.
    {"Gridpull", GRIDPULL_BIN, {}, "1\n1,2,3,4\n1\n12\n", "LAKEBASE.SUP", "DATAOUT.SUP", 13048, 200 + 5,
     "GPNum   7/18", 0, "\r\nEnd of file encountered, FILE=LAKEBASE.SUP, UNIT=11, RECORD="},
    // Day 200 falls in July: January to June are in the file, up to July's
    // two empty lines and the blanks of its month line.
    {"Depthnorm", DEPTHNORM_BIN, {"SUP"}, "", "CLIMATOL.SUP", "ASC_PROF.SUP", 1014, 200 + 1,
     "Normal Lake Temperature Profiles for JUL", 4 + 20,
     "\r\nEnd of file encountered, FILE=CLIMATOL.SUP, UNIT=1, RECORD="},
};

INSTANTIATE_TEST_SUITE_P(Largest, LargestRunFault, ::testing::ValuesIn(kRuns),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

// What nothing can catch still ends a run as a fatal error does: a layout
// constant refused while it is set up before main, and a value thrown that
// is no standard exception. The lines written so far stay in the file, the
// report says it is an internal fault, and the status is 4.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/run_binary.h"

namespace {

using testing_support::file_exists;
using testing_support::read_file;
using testing_support::run_binary;
using testing_support::RunResult;
using testing_support::ScratchDir;

struct UncaughtCase {
  const char* name;
  const char* binary;
  const char* report;  // the fatal report's bytes
  const char* file;    // REPORT.TXT's bytes, or nullptr when it is never made
};

void PrintTo(const UncaughtCase& c, std::ostream* os) { *os << c.name; }

class Uncaught : public ::testing::TestWithParam<UncaughtCase> {};

TEST_P(Uncaught, EndsAsAnInternalFault) {
  const UncaughtCase& c = GetParam();
  ScratchDir dir;
  const RunResult r = run_binary({c.binary, {}, "", dir.path(), {}});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.report);
  if (c.file == nullptr) {
    EXPECT_FALSE(file_exists(dir.file("REPORT.TXT")));
  } else {
    EXPECT_EQ(read_file(dir.file("REPORT.TXT")), c.file);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Uncaught,
    ::testing::Values(
        UncaughtCase{"ConstantBeforeMain", UNCAUGHT_CONSTANT_BIN,
                     "\r\nInternal fault: malformed layout \"('unclosed\" at 2: literal not closed\r\n", nullptr},
        UncaughtCase{"NoStandardException", UNCAUGHT_IN_BODY_BIN,
                     "\r\nInternal fault: an exception nothing caught\r\n", "written before\r\n"}),
    [](const ::testing::TestParamInfo<UncaughtCase>& i) { return std::string(i.param.name); });

}  // namespace

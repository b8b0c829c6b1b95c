// Every way a line reaches a file, with the block's end at each place in and
// around the line: the file is the lines one after the other, each with its
// CR LF, and a stop right after any line would leave it ending at a line end.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>

#include "common/layout.h"
#include "common/layout_io.h"
#include "common/limits.h"
#include "common/row_plan.h"
#include "common/text_file.h"
#include "common/units.h"
#include "support/in_process.h"
#include "support/run_binary.h"

namespace {

using testing_support::read_file;
using testing_support::run_in_process;
using testing_support::ScratchDir;

constexpr int kUnit = 12;
constexpr const char* kFile = "DATAOUT.SUP";

struct Writer {
  const char* name;
  std::string line;  // what one write of it makes, without its line end
  std::function<void()> write;
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

const lake::Layout& walk_layout() {
  static const lake::Layout layout("(' walk', I5)");
  return layout;
}
const lake::Layout& empty_layout() {
  static const lake::Layout layout("(A)");
  return layout;
}
const lake::RowPlan& row_plan() {
  static const lake::RowPlan plan("(I5, F5.1)");
  return plan;
}

// Lines of `bytes` bytes in all, each with its CR LF, into the unit and `expected`.
void fill(std::size_t bytes, std::string& expected) {
  std::size_t lines = bytes / 1000, last = bytes % 1000;
  if (last < lake::kLineEnd) {
    --lines;
    last += 1000;
  }
  for (std::size_t i = 0; i <= lines; ++i) {
    const std::string text(i < lines ? 1000 - lake::kLineEnd : last - lake::kLineEnd, static_cast<char>('a' + i % 26));
    lake::message(kUnit, {text});
    expected += text + "\r\n";
  }
}

// The file as the stop's end would leave it now: what the file took, then
// what the unit's block holds that it has not.
std::string file_after_a_stop() {
  std::string bytes = read_file(kFile);
  const lake::detail::Unit* u = lake::detail::find_unit(kUnit);
  if (u == nullptr) return bytes + "<unit not open>";
  for (const unsigned char c : lake::detail::unsent(*u)) bytes += static_cast<char>(c);
  return bytes;
}

class LineAtTheBlockEnd : public ::testing::TestWithParam<Writer> {};

TEST_P(LineAtTheBlockEnd, IsWholeInTheFileAndAfterAStop) {
  const Writer& w = GetParam();
  const std::size_t line = w.line.size() + lake::kLineEnd;
  // The line and its CR LF end `past` bytes after the block's end: 3 to 1
  // before it, at it, on each of its bytes, and beginning the next block.
  for (int past = -3; past <= static_cast<int>(line); ++past) {
    SCOPED_TRACE("the line ends " + std::to_string(past) + " bytes past the block's end");
    ScratchDir dir;
    std::string expected;
    const testing_support::InProcessResult o = run_in_process(dir, [&] {
      lake::replace_output_file(kUnit, kFile);
      fill(static_cast<std::size_t>(static_cast<int>(lake::kBlockBytes - line) + past), expected);
      for (int k = 0; k < 2; ++k) {
        w.write();
        expected += w.line + "\r\n";
        EXPECT_EQ(file_after_a_stop(), expected) << "after write " << k + 1;
      }
      lake::message(kUnit, {"last"});
      expected += "last\r\n";
      lake::close_unit(kUnit);
    });
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(read_file(dir.file(kFile)), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, LineAtTheBlockEnd,
    ::testing::Values(
        Writer{"LayoutWalk", " walk   42", [] { lake::write(kUnit, walk_layout(), {std::int32_t{42}}); }},
        Writer{"LayoutWalkEmptyLine", "", [] { lake::write(kUnit, empty_layout(), {std::string_view()}); }},
        Writer{"Message", "messageabc", [] { lake::message(kUnit, {"message", "abc"}); }},
        Writer{"RowPlan", "   42  1.5",
               [] { lake::write(kUnit, row_plan(), {lake::RowValue(std::int32_t{42}), lake::RowValue(1.5F)}); }},
        // The tables' rows: its room includes the plan's 8-byte copies, so
        // near the end the row waits outside the block.
        Writer{"RowPlanFromATable", "    7  2.5",
               [] {
                 lake::write(kUnit, row_plan(), std::int32_t{7}, std::size_t{1}, [](std::size_t) { return 2.5F; },
                             std::source_location::current());
               }}),
    [](const ::testing::TestParamInfo<Writer>& i) { return std::string(i.param.name); });

}  // namespace

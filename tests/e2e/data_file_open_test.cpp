// The data files are only read: a run closes them without a write, which a
// watcher (inotify, as sync and backup tools use) sees as no change, and an
// old output file is deleted without being opened for writing. A pipe
// planted under a data file's name is refused at once, never opened for
// writing.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/small_data.h"
#include "support/in_process.h"
#include "support/run_binary.h"

namespace {

using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::without_line_ends;
using testing_support::write_file;

// The events on one file (its inode, through any link), gathered after the run.
class Watch {
 public:
  explicit Watch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    ok_ = fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_ALL_EVENTS) >= 0;
  }
  ~Watch() {
    if (fd_ >= 0) ::close(fd_);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  bool ok() const { return ok_; }

  // Every event mask so far, or'ed together.
  std::uint32_t seen() {
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
        inotify_event e;
        std::memcpy(&e, buf + at, sizeof e);
        seen_ |= e.mask;
        at += static_cast<ssize_t>(sizeof e + e.len);
      }
    }
    return seen_;
  }

 private:
  int fd_;
  bool ok_ = false;
  std::uint32_t seen_ = 0;
};

RunResult run(const char* binary, const ScratchDir& dir, std::vector<std::string> args, const std::string& input) {
  // A run held up by an open is killed at a short limit, which fails the test.
  return testing_support::run_binary({binary, std::move(args), input, dir.path(), {}, std::chrono::seconds(20)});
}

// ---- whole runs ------------------------------------------------------------------

struct RunCase {
  const char* name;
  const char* binary;
  std::vector<std::string> args;
  std::string input;
  const char* data_file;
  std::vector<const char*> old_outputs;  // left by an earlier run, replaced by this one
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class DataFileWatched : public ::testing::TestWithParam<RunCase> {};

TEST_P(DataFileWatched, ClosedWithoutAWriteAndOldOutputsDeletedWithoutOne) {
  const RunCase& c = GetParam();
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(testing_support::small_base()));
  write_file(dir.file("CLIMATOL.SUP"), testing_support::small_profile());
  for (const char* name : c.old_outputs) write_file(dir.file(name), "old\r\n");
  Watch data(dir.file(c.data_file));
  ASSERT_TRUE(data.ok());
  std::vector<std::unique_ptr<Watch>> olds;
  for (const char* name : c.old_outputs) {
    olds.push_back(std::make_unique<Watch>(dir.file(name)));
    ASSERT_TRUE(olds.back()->ok()) << name;
  }

  const RunResult r = run(c.binary, dir, c.args, c.input);
  EXPECT_EQ(r.status, 0) << r.err;

  const std::uint32_t on_data = data.seen();
  EXPECT_NE(on_data & IN_CLOSE_NOWRITE, 0u) << "the watch saw no close of " << c.data_file;
  EXPECT_EQ(on_data & (IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB), 0u) << c.data_file;
  for (std::size_t i = 0; i < olds.size(); ++i) {
    const std::uint32_t on_old = olds[i]->seen();
    EXPECT_NE(on_old & IN_DELETE_SELF, 0u) << c.old_outputs[i];
    EXPECT_EQ(on_old & (IN_CLOSE_WRITE | IN_MODIFY), 0u) << c.old_outputs[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DataFileWatched,
    ::testing::Values(RunCase{"GridpullEveryKind", GRIDPULL_BIN, {}, "1\n1,2,3,4\n1\n12\n", "LAKEBASE.SUP",
                              {"DATAOUT.SUP", "SCRATCH.TMP"}},
                      RunCase{"DepthnormWholeYear", DEPTHNORM_BIN, {"SUP"}, "", "CLIMATOL.SUP", {"ASC_PROF.SUP"}}),
    [](const ::testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// ---- a pipe under the data file's name ---------------------------------------------

struct PipeCase {
  const char* name;
  const char* binary;
  std::vector<std::string> args;
  const char* data_file;
  bool through_a_link;  // the name is a link to the pipe PIPE
  std::string report;   // in the report, line ends taken out
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class PipeAsDataFile : public ::testing::TestWithParam<PipeCase> {};

// The run ends at once with the report, the pipe never opened for writing
// and no output file touched.
TEST_P(PipeAsDataFile, IsRefusedWithoutAWriteOpen) {
  const PipeCase& c = GetParam();
  ScratchDir dir;
  const std::string pipe = c.through_a_link ? "PIPE" : c.data_file;
  ASSERT_EQ(::mkfifo(dir.file(pipe).c_str(), 0600), 0);
  if (c.through_a_link) {
    ASSERT_EQ(::symlink(pipe.c_str(), dir.file(c.data_file).c_str()), 0);
  }
  const std::vector<std::string> before = dir.entries();
  Watch watch(dir.file(pipe));
  ASSERT_TRUE(watch.ok());

  const RunResult r = run(c.binary, dir, c.args, "1\n1,2,3,4\n1\n12\n");
  EXPECT_EQ(r.signal, 0) << "the run was held up";
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(without_line_ends(r.err).find(c.report), std::string::npos) << r.err;
  EXPECT_EQ(watch.seen() & (IN_CLOSE_WRITE | IN_MODIFY), 0u);
  EXPECT_EQ(dir.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, PipeAsDataFile,
    ::testing::Values(
        PipeCase{"DataBase", GRIDPULL_BIN, {}, "LAKEBASE.SUP", false,
                 "File cannot be opened: it is a device or a pipe, not a file, FILE=LAKEBASE.SUP, UNIT=11"},
        PipeCase{"DataBaseLinkedToAPipe", GRIDPULL_BIN, {}, "LAKEBASE.SUP", true,
                 "File cannot be opened: it is a device or a pipe, not a file, FILE=LAKEBASE.SUP, UNIT=11"},
        PipeCase{"ProfileFile", DEPTHNORM_BIN, {"SUP"}, "CLIMATOL.SUP", false,
                 "File cannot be opened: it is a device or a pipe, not a file, FILE=CLIMATOL.SUP, UNIT=1"},
        PipeCase{"ProfileFileLinkedToAPipe", DEPTHNORM_BIN, {"SUP"}, "CLIMATOL.SUP", true,
                 "File cannot be opened: it is a device or a pipe, not a file, FILE=CLIMATOL.SUP, UNIT=1"}),
    [](const ::testing::TestParamInfo<PipeCase>& i) { return std::string(i.param.name); });

}  // namespace

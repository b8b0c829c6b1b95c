// Runs in one folder take turns: GRIDPULL runs started together on the
// largest data bases each write what they write alone; a run that finds the
// folder taken waits, says why once the wait lasts, and can be stopped
// while it waits.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "e2e/programs.h"
#include "support/run_binary.h"
#include "support/spawn.h"
#include "tools/lakebase_builder.h"

namespace {

using testing_support::kPolls;
using testing_support::pause_a_little;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_file;
using testing_support::gridpull;

const std::string kWaiting = "Another run is using this folder; waiting for it to end.";
constexpr std::array<const char*, 5> kLakes = {"SUP", "MIC", "HUR", "ERI", "ONT"};

// Every data kind over the whole year, for lake menu answer `lake` (1 to 5).
std::string all_kinds(int lake) { return std::to_string(lake) + "\n1,2,3,4\n1\n12\n"; }


// The largest data base, under each lake's name.
std::string largest_base() {
  ScratchDir made;
  const RunResult r = testing_support::run_binary({BENCHDATA_BIN, {made.path()}, "", "", {}});
  EXPECT_EQ(r.status, 0) << r.err;
  return read_file(made.file("LAKEBASE.SUP"));
}

// The folder taken as another run takes it.
class FolderHeld {
 public:
  explicit FolderHeld(const ScratchDir& dir) : fd_(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~FolderHeld() { release(); }
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Polls the file until it holds `part`; false when it never does.
bool comes_to_hold(const std::string& path, const std::string& part) {
  for (int i = 0; i < kPolls; ++i) {
    if (read_file(path).find(part) != std::string::npos) return true;
    pause_a_little();
  }
  return false;
}

TEST(FolderTurn, FiveLakesAtOnceWriteWhatEachWritesAlone) {
  const std::string base = largest_base();
  ScratchDir shared;
  std::array<std::string, kLakes.size()> alone;
  for (std::size_t k = 0; k < kLakes.size(); ++k) {
    const std::string name = std::string("LAKEBASE.") + kLakes[k];
    write_file(shared.file(name), base);
    ScratchDir own;
    write_file(own.file(name), base);
    const RunResult r = gridpull(own, all_kinds(static_cast<int>(k) + 1));
    ASSERT_EQ(r.status, 0) << r.err;
    alone[k] = read_file(own.file(std::string("DATAOUT.") + kLakes[k]));
  }

  std::array<RunResult, kLakes.size()> together;
  std::vector<std::thread> runs;
  for (std::size_t k = 0; k < kLakes.size(); ++k) {
    runs.emplace_back([&, k] { together[k] = gridpull(shared, all_kinds(static_cast<int>(k) + 1)); });
  }
  for (std::thread& t : runs) t.join();

  for (std::size_t k = 0; k < kLakes.size(); ++k) {
    EXPECT_EQ(together[k].status, 0) << kLakes[k] << together[k].err;
    EXPECT_EQ(together[k].err, "") << kLakes[k];
    const std::string extract = read_file(shared.file(std::string("DATAOUT.") + kLakes[k]));
    EXPECT_EQ(extract.size(), alone[k].size()) << kLakes[k];
    EXPECT_TRUE(extract == alone[k]) << kLakes[k];
  }
  EXPECT_FALSE(testing_support::file_exists(shared.file("SCRATCH.TMP")));
}

// Two runs of one lake: each ends normally, and the extract left is the
// whole extract of one of them, not a mixture.
TEST(FolderTurn, TwoRunsOfOneLakeLeaveOneWholeExtract) {
  const std::string base = largest_base();
  const std::array<std::string, 2> answers = {all_kinds(1), "1\n3\n6\n6\n"};
  std::array<std::string, 2> alone;
  for (std::size_t k = 0; k < answers.size(); ++k) {
    ScratchDir own;
    write_file(own.file("LAKEBASE.SUP"), base);
    ASSERT_EQ(gridpull(own, answers[k]).status, 0);
    alone[k] = read_file(own.file("DATAOUT.SUP"));
  }
  ScratchDir shared;
  write_file(shared.file("LAKEBASE.SUP"), base);
  std::array<RunResult, 2> together;
  std::thread first([&] { together[0] = gridpull(shared, answers[0]); });
  std::thread second([&] { together[1] = gridpull(shared, answers[1]); });
  first.join();
  second.join();

  EXPECT_EQ(together[0].status, 0) << together[0].err;
  EXPECT_EQ(together[1].status, 0) << together[1].err;
  const std::string left = read_file(shared.file("DATAOUT.SUP"));
  EXPECT_TRUE(left == alone[0] || left == alone[1]) << left.size() << " bytes";
}

// A small data base, with GRIDPULL's screen up to the opening of it: the
// screen of a run that finds no data base, less its end-of-run return.
struct Waiter {
  ScratchDir dir, io;
  std::string before_opening;
  pid_t pid = -1;

  // Before the folder is taken: the run that finds no data base must not wait.
  void prepare(const std::string& answers) {
    const RunResult missing = gridpull(dir, answers);
    ASSERT_EQ(missing.status, 4);
    ASSERT_EQ(missing.out.back(), '\r');
    before_opening = missing.out.substr(0, missing.out.size() - 1);
    write_file(dir.file("LAKEBASE.SUP"), small_base());
  }

  void start(const std::string& answers) {
    write_file(io.file("in"), answers);
    const int in = ::open(io.file("in").c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(io.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid = testing_support::spawn(GRIDPULL_BIN, {}, dir.path(), in, out, err);
    ::close(in);
    ::close(out);
    ::close(err);
  }

  static std::string small_base() {
    // The record length 256, 2 gridpoints, no daily records: header, pixel
    // index table and bathymetry records only, the depths and the
    // bathymetry's statistics all zero.
    return lakefile::build_lakebase(lakefile::make_lakebase({.points = 2,
                                                             .record_length = 256,
                                                             .frame = {.columns = 40},
                                                             .title = std::string(30, 'T'),
                                                             .bathymetry = {0, 0, 0, 0, 0, 0},
                                                             .days = 0}));
  }
};

TEST(FolderTurn, AWaitThatLastsIsExplainedAndCanBeStopped) {
  Waiter w;
  ASSERT_NO_FATAL_FAILURE(w.prepare("1\n1,2\n"));
  FolderHeld held(w.dir);
  w.start("1\n1,2\n");
  ASSERT_GT(w.pid, 0);
  ASSERT_TRUE(comes_to_hold(w.io.file("out"), kWaiting));
  ::kill(w.pid, SIGINT);
  EXPECT_EQ(testing_support::wait_bounded(w.pid), 1);
  // The message line comes right after the last answer; the key sends the end-of-run advance.
  EXPECT_EQ(read_file(w.io.file("out")), w.before_opening + "\r" + kWaiting + "\r\n");
  EXPECT_EQ(read_file(w.io.file("err")), "");
  EXPECT_EQ(w.dir.entries(), (std::vector<std::string>{"LAKEBASE.SUP"}));
}

TEST(FolderTurn, AWaitingRunGoesOnOnceTheFolderIsFree) {
  ScratchDir own;
  write_file(own.file("LAKEBASE.SUP"), Waiter::small_base());
  const RunResult alone = gridpull(own, "1\n1,2\n");
  ASSERT_EQ(alone.status, 0) << alone.err;

  Waiter w;
  ASSERT_NO_FATAL_FAILURE(w.prepare("1\n1,2\n"));
  FolderHeld held(w.dir);
  w.start("1\n1,2\n");
  ASSERT_TRUE(comes_to_hold(w.io.file("out"), kWaiting));
  EXPECT_FALSE(testing_support::file_exists(w.dir.file("DATAOUT.SUP")));
  held.release();
  EXPECT_EQ(testing_support::wait_bounded(w.pid), 0) << read_file(w.io.file("err"));
  EXPECT_EQ(read_file(w.dir.file("DATAOUT.SUP")), read_file(own.file("DATAOUT.SUP")));
  EXPECT_EQ(w.dir.entries(), (std::vector<std::string>{"DATAOUT.SUP", "LAKEBASE.SUP"}));
}

// Without another run nothing of the screen changes: the waiting message
// belongs only to a wait.
TEST(FolderTurn, AloneNothingIsSaid) {
  ScratchDir own;
  write_file(own.file("LAKEBASE.SUP"), Waiter::small_base());
  const RunResult alone = gridpull(own, "1\n1,2\n");
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(alone.out.find(kWaiting), std::string::npos);
}

}  // namespace

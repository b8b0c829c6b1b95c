// The tests' bound on a child: a run that outlives its limit is killed with
// everything it started and fails the test, naming itself; one that ends in
// time is left as it ended.
#include "support/child_wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/run_binary.h"
#include "support/spawn.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;

// The failures the statements inside report, caught instead of failing this test.
class CaughtFailures {
 public:
  CaughtFailures()
      : reporter_(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results_) {}
  std::string messages() const {
    std::string all;
    for (int i = 0; i < results_.size(); ++i) all += std::string(results_.GetTestPartResult(i).message()) + "\n";
    return all;
  }
  int count() const { return results_.size(); }

 private:
  ::testing::TestPartResultArray results_;
  ::testing::ScopedFakeTestPartResultReporter reporter_;
};

// Still running: neither reaped (gone) nor a zombie waiting for its new parent.
bool still_running(const std::string& pid) {
  const std::string stat = read_file("/proc/" + pid + "/stat");
  const std::size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
}

// The sleep kHangs started, by its pid; empty until the shell has written it.
std::string sleep_pid(const ScratchDir& dir) {
  const std::string text = read_file(dir.file("sleep.pid"));
  return text.size() > 1 && text.back() == '\n' ? text.substr(0, text.size() - 1) : "";
}

// The sleep goes with its shell (a killed process takes a moment to leave);
// if it does not, it is ended here.
void expect_sleep_gone(const ScratchDir& dir) {
  const std::string pid = sleep_pid(dir);
  ASSERT_FALSE(pid.empty()) << "the shell never started its sleep";
  for (int i = 0; i < testing_support::kPolls && still_running(pid); ++i) testing_support::pause_a_little();
  if (still_running(pid)) {
    ADD_FAILURE() << "the sleep " << pid << " outlived the shell";
    ::kill(std::stoi(pid), SIGKILL);
  }
}

// A shell that starts a sleep of its own and waits for it: killing the shell
// alone would leave the sleep running.
const std::string kHangs = "sleep 60 & echo $! > sleep.pid; wait";

TEST(ChildLimit, RunBinaryKillsAHungRunWithWhatItStartedAndFails) {
  const ScratchDir dir;
  RunResult r;
  const auto start = std::chrono::steady_clock::now();
  std::string messages;
  int count = 0;
  {
    const CaughtFailures caught;
    r = testing_support::run_binary({"/bin/sh", {"-c", kHangs}, "", dir.path(), {}, std::chrono::seconds(3)});
    messages = caught.messages();
    count = caught.count();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(count, 1) << messages;
  EXPECT_NE(messages.find("/bin/sh -c " + kHangs + ": did not end within 3 s"), std::string::npos) << messages;
  EXPECT_FALSE(r.in_time);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.signal, SIGKILL);
  expect_sleep_gone(dir);
}

TEST(ChildLimit, SpawnedRunPastTheLimitIsKilledWithItsGroup) {
  const ScratchDir dir;
  const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(null_fd, 0);
  const pid_t pid = testing_support::spawn("/bin/sh", {"-c", kHangs}, dir.path(), null_fd, null_fd, null_fd);
  ::close(null_fd);
  ASSERT_GT(pid, 0);
  for (int i = 0; i < testing_support::kPolls && sleep_pid(dir).empty(); ++i) testing_support::pause_a_little();
  testing_support::ChildEnd end;
  std::string messages;
  {
    const CaughtFailures caught;
    end = testing_support::wait_child(pid, "the hung shell", std::chrono::seconds(1));
    messages = caught.messages();
  }
  EXPECT_NE(messages.find("the hung shell: did not end within 1 s; killed with its process group"), std::string::npos)
      << messages;
  EXPECT_FALSE(end.in_time);
  EXPECT_TRUE(WIFSIGNALED(end.wstatus) && WTERMSIG(end.wstatus) == SIGKILL);
  expect_sleep_gone(dir);
}

TEST(ChildLimit, RunEndingInTimeKeepsItsStatusAndFailsNothing) {
  const ScratchDir dir;
  RunResult r;
  int count = 0;
  {
    const CaughtFailures caught;
    r = testing_support::run_binary({"/bin/sh", {"-c", "printf out; printf err >&2; exit 3"}, "", dir.path(), {},
                                     std::chrono::seconds(30)});
    count = caught.count();
  }
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(r.in_time);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.out, "out");
  EXPECT_EQ(r.err, "err");
}

}  // namespace

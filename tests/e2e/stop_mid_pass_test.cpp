// The interrupt key in the middle of a long pass: GRIDPULL's daily pass and
// DEPTHNORM's day pass. The run ends with status 1, its files hold every line
// written before, each whole, the screen keeps its last progress line. Each
// run is stopped at a point it reaches by itself: GRIDPULL waits on a full
// screen pipe, DEPTHNORM's report has grown past a size.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/programs.h"
#include "support/run_binary.h"
#include "support/spawn.h"
#include "tools/climatol_writer.h"
#include "tools/lakebase_builder.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::kPolls;
using testing_support::pause_a_little;
using testing_support::spawn;
using testing_support::wait_bounded;
using testing_support::write_file;
using testing_support::count_of;
using testing_support::depthnorm;
using testing_support::gridpull;
using testing_support::is_prefix;

// ---- GRIDPULL --------------------------------------------------------------------

lakefile::LakeBase year_base() {
  return lakefile::make_lakebase({.points = 20,
                                  .frame = {4, 5, 100, 200, 104, 205},
                                  .title = "Interrupted lake, 30 chars....",
                                  .depth = [](int i) { return static_cast<std::int16_t>(i * 3); },
                                  .codes = {7, 11, 0}});
}

// GRIDPULL started in `dir` with `answers`, its screen a pipe of one page
// that the test reads only when it wants; the report goes to io's "err".
struct SmallScreenRun {
  pid_t pid = -1;
  int screen = -1;  // the pipe's reading end
  int capacity = 0;
};

SmallScreenRun start_with_small_screen(const ScratchDir& dir, const ScratchDir& io, const std::string& answers) {
  write_file(io.file("in"), answers);
  const int in = ::open(io.file("in").c_str(), O_RDONLY | O_CLOEXEC);
  const int err = ::open(io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int screen[2] = {-1, -1};
  SmallScreenRun run;
  if (::pipe2(screen, O_CLOEXEC) != 0 || ::fcntl(screen[1], F_SETPIPE_SZ, 4096) < 0) {
    ADD_FAILURE() << "no pipe of one page";
    return run;
  }
  run.screen = screen[0];
  run.capacity = ::fcntl(screen[0], F_GETPIPE_SZ);
  run.pid = spawn(GRIDPULL_BIN, {}, dir.path(), in, screen[1], err);
  EXPECT_GT(run.pid, 0);
  ::close(screen[1]);
  ::close(in);
  ::close(err);
  return run;
}

// Waits until the screen pipe holds more than `bytes`; false when it never does.
bool holds_more_than(const SmallScreenRun& run, int bytes) {
  int held = 0;
  for (int i = 0; i < kPolls && held <= bytes; ++i) {
    ::ioctl(run.screen, FIONREAD, &held);
    pause_a_little();
  }
  return held > bytes;
}

struct StopCase {
  const char* name;
  int signal;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class GridpullStopped : public ::testing::TestWithParam<StopCase> {};

// Locations and temperatures over the year. The screen pipe holds one page
// and is read only once it is full, so the run is held at a progress line
// of the daily pass when the key comes. The other ways a Linux run is asked
// to stop end it as the key does: the lines made before are in the file,
// also those not yet written out in a whole block.
TEST_P(GridpullStopped, InTheDailyPass) {
  const std::string answers = "1\n1,3\n1\n12\n";
  const std::string base = lakefile::build_lakebase(year_base());
  ScratchDir whole_dir;
  write_file(whole_dir.file("LAKEBASE.SUP"), base);
  const RunResult whole = gridpull(whole_dir, answers);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(whole_dir.file("DATAOUT.SUP"));
  // Where each day group of the temperature section begins.
  std::vector<std::size_t> group_at;
  for (std::size_t at = full.find("\r\nGPNum  ", full.find("The following water temp data")); at != std::string::npos;
       at = full.find("\r\nGPNum  ", at + 2)) {
    group_at.push_back(at + 2);
  }
  ASSERT_EQ(group_at.size(), 34u);

  ScratchDir dir, io;
  write_file(dir.file("LAKEBASE.SUP"), base);
  const SmallScreenRun run = start_with_small_screen(dir, io, answers);
  ASSERT_GT(run.pid, 0);
  const pid_t pid = run.pid;
  // Full: the next progress line (56 bytes) cannot go in.
  const bool full_pipe = holds_more_than(run, run.capacity - 56);
  ::kill(pid, GetParam().signal);
  std::string out;
  char chunk[4096];
  for (int i = 0; i < kPolls; ++i) {
    pollfd p{run.screen, POLLIN, 0};
    if (::poll(&p, 1, 1) <= 0) continue;
    const ssize_t n = ::read(run.screen, chunk, sizeof chunk);
    if (n <= 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(run.screen);
  const int status = wait_bounded(pid);
  ASSERT_TRUE(full_pipe) << "the screen pipe never filled";

  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_file(io.file("err")), "");
  // The screen as far as the last progress line, whose no-advance mark
  // leaves nothing more to send.
  EXPECT_TRUE(is_prefix(out, whole.out));
  const long progress = count_of(out, "% \r");
  EXPECT_GT(progress, 1);
  EXPECT_LT(progress, 365);
  EXPECT_EQ(out.substr(out.size() - 3), "% \r");
  // Every group flushed before the last progress line shown is in the file;
  // nothing of a group flushed after it.
  const std::string extract = read_file(dir.file("DATAOUT.SUP"));
  EXPECT_TRUE(is_prefix(extract, full)) << extract.size() << " bytes";
  EXPECT_EQ(extract.substr(extract.size() - 2), "\r\n");
  const std::size_t before = static_cast<std::size_t>((progress - 2) / 11);
  const std::size_t at_most = static_cast<std::size_t>((progress - 1) / 11);
  EXPECT_GE(extract.size(), group_at[before]) << progress << " progress lines";
  EXPECT_LE(extract.size(), group_at[at_most]) << progress << " progress lines";
  // The gridpoint tables had deleted the scratch file.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"DATAOUT.SUP", "LAKEBASE.SUP"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, GridpullStopped,
                         ::testing::Values(StopCase{"CtrlC", SIGINT}, StopCase{"Terminate", SIGTERM},
                                           StopCase{"HangUp", SIGHUP}, StopCase{"Quit", SIGQUIT}),
                         [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

// A flood of wrong answers fills a screen pipe that nobody reads: the key
// still ends the run at once, and the screen's end-of-run advance, which it
// cannot take, is dropped.
TEST(StopMidPass, EndsTheRunWhileTheScreenTakesNothing) {
  ScratchDir dir, io;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(year_base()));
  std::string answers;
  for (int i = 0; i < 20000; ++i) answers += "9\n";
  const SmallScreenRun run = start_with_small_screen(dir, io, answers);
  ASSERT_GT(run.pid, 0);
  // Full: not even the next wrong-answer message goes in.
  ASSERT_TRUE(holds_more_than(run, run.capacity - 200)) << "the screen pipe never filled";
  ::kill(run.pid, SIGINT);
  const int status = wait_bounded(run.pid);
  ::close(run.screen);

  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_file(io.file("err")), "");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"LAKEBASE.SUP"}));
}

// ---- DEPTHNORM -------------------------------------------------------------------

// 500 depths and 20,000 day records, the calendar over and over: a report
// of some 70 MB, stopped once a few MB are on disk. A month option that
// names no month puts its explanation on the screen first, so the
// stop's end-of-run advance shows.
TEST(StopMidPass, DepthnormInTheDayPass) {
  constexpr std::size_t kLength = 14 + 2 * 500;
  constexpr int kDayRecords = 20000;
  lakefile::Climatol year;
  year.depth_count = 500;
  year.title = "Interrupted normals";
  year.subtitle = "500 metres";
  year.days = lakefile::calendar_year(500, 100.0f, 0.0f, [](int doy, int metre) {
    return static_cast<std::int16_t>((doy * 37 + metre * 101) % 4000 - 500);
  });
  const std::string year_bytes = lakefile::build_climatol(year);
  ASSERT_EQ(year_bytes.size(), 366 * kLength);
  // The day records of the year, over and over; the header with their count.
  const auto profile = [&](int day_records) {
    std::string bytes = year_bytes.substr(0, kLength);
    bytes[8] = static_cast<char>(day_records & 0xff);
    bytes[9] = static_cast<char>(day_records >> 8);
    bytes.reserve(kLength * (1 + static_cast<std::size_t>(day_records)));
    for (int k = 0; k < day_records; ++k) bytes.append(year_bytes, kLength * (1 + k % 365), kLength);
    return bytes;
  };

  ScratchDir dir, io;
  write_file(dir.file("CLIMATOL.SUP"), profile(kDayRecords));
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = ::open(io.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::vector<std::string> args = {"SUP", "XYZ"};
  const pid_t pid = spawn(DEPTHNORM_BIN, args, dir.path(), in, out, err);
  ASSERT_GT(pid, 0);
  ::close(in);
  ::close(out);
  ::close(err);

  constexpr off_t kEnough = 4 << 20;
  const std::string report_path = dir.file("ASC_PROF.SUP");
  off_t size = 0;
  bool ended_early = false;
  for (int i = 0; i < kPolls && size <= kEnough; ++i) {
    struct stat st {};
    if (::stat(report_path.c_str(), &st) == 0) size = st.st_size;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ended_early = true;
      break;
    }
    pause_a_little();
  }
  ASSERT_FALSE(ended_early) << "the run ended before it could be stopped";
  ::kill(pid, SIGINT);
  const int status = wait_bounded(pid);
  ASSERT_GT(size, kEnough) << "the report never grew";

  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_file(io.file("out")),
            "\r\nError in option chosen :"
            "\r\nThere can only be one space separating lake name and option."
            "\r\nIt must be in correct form. Option is NOT case sensitive."
            "\r\n(eg: JAN, feb, MaR, ..., deC -or- 1, 2, ..., 12)\r\n");
  EXPECT_EQ(read_file(io.file("err")), "");
  const std::string report = read_file(report_path);
  // The months begun by then, and two more, give the same lines unstopped.
  const long months = count_of(report, "Normal Lake Temperature Profiles for ") / 3 + 2;
  const int records = static_cast<int>(31 * months);
  ASSERT_LT(records, kDayRecords) << "stopped too late";
  ScratchDir reference_dir;
  write_file(reference_dir.file("CLIMATOL.SUP"), profile(records));
  const RunResult reference = depthnorm(reference_dir, args);
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::string whole = read_file(reference_dir.file("ASC_PROF.SUP"));
  ASSERT_GT(whole.size(), report.size());
  EXPECT_TRUE(is_prefix(report, whole)) << report.size() << " bytes";
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
}

}  // namespace

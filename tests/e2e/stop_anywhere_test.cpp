// The interrupt key at many points of a whole GRIDPULL run: while a block or
// a screen line is being written out, between them, in the locations step and
// in the daily passes. However it falls, the run ends with status 1 and its
// files and screen hold what was written before it, each byte once, the
// files whole lines.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/programs.h"
#include "support/run_binary.h"
#include "support/spawn.h"
#include "tools/lakebase_builder.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_file;
using testing_support::gridpull;
using testing_support::is_prefix;
using testing_support::kPolls;

constexpr int kPoints = 4000;

lakefile::LakeBase year_base() {
  return lakefile::make_lakebase({.points = kPoints,
                                  .frame = {50, 80, 300, 400, 350, 480},
                                  .title = "Lake interrupted anywhere",
                                  .depth = [](int i) { return static_cast<std::int16_t>(i % 300 - 10); },
                                  .head = [](int) { return lakefile::RecordHead{5.0f, 1.0f, 0.5f, 9.5f, 10.0f, 20.0f}; },
                                  .codes = {7, 13, 0}});
}

// The location rows of the extract, each with its line end: what the scratch
// file holds (the same numbers under the same layout).
std::string location_rows(const std::string& extract) {
  const std::string heading = "GPNum   Lat   Lon  Bth(meters)\r\n";
  const std::size_t from = extract.find(heading);
  if (from == std::string::npos) return {};
  std::string rows;
  std::size_t at = from + heading.size();
  for (int g = 1; g <= kPoints; ++g) {
    const std::size_t end = extract.find("\r\n", at);
    if (end == std::string::npos) return {};
    rows += extract.substr(at, 17) + "\r\n";  // I5, 2F6.2 of the row, without the depth
    at = end + 2;
  }
  return rows;
}

struct Stopped {
  int status = -1;
  std::string screen, err;
};

// Runs GRIDPULL in `dir`, its screen drained into memory, and sends the
// interrupt key once `ready` says so (given the screen so far), or once
// the screen has ended.
template <class Ready>
Stopped run_until(const std::string& dir, const std::string& input_path, const std::string& err_path, Ready ready) {
  Stopped r;
  int screen[2];
  if (::pipe2(screen, O_CLOEXEC) != 0) return r;
  const int in = ::open(input_path.c_str(), O_RDONLY | O_CLOEXEC);
  const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = testing_support::spawn(GRIDPULL_BIN, {}, dir, in, screen[1], err);
  ::close(screen[1]);
  ::close(in);
  ::close(err);
  bool sent = false;
  char chunk[4096];
  for (int quiet = 0; quiet < kPolls;) {
    if (!sent && ready(r.screen)) {
      ::kill(pid, SIGINT);
      sent = true;
    }
    pollfd p{screen[0], POLLIN, 0};
    if (::poll(&p, 1, 1) == 0) {
      ++quiet;
      continue;
    }
    const ssize_t n = ::read(screen[0], chunk, sizeof chunk);
    if (n <= 0) break;
    r.screen.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(screen[0]);
  if (!sent) ::kill(pid, SIGINT);  // the screen ended first: the run is (nearly) over
  r.status = testing_support::wait_bounded(pid);
  r.err = read_file(err_path);
  return r;
}

TEST(StopAnywhere, LeavesEveryByteWrittenBeforeItOnce) {
  const std::string answers = "1\n1,2,3,4\n1\n12\n";
  const std::string base = lakefile::build_lakebase(year_base());
  ScratchDir whole_dir;
  write_file(whole_dir.file("LAKEBASE.SUP"), base);
  const RunResult whole = gridpull(whole_dir, answers);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(whole_dir.file("DATAOUT.SUP"));
  const std::string scratch_rows = location_rows(full);
  ASSERT_EQ(scratch_rows.size(), static_cast<std::size_t>(kPoints) * 19);

  ScratchDir io;
  write_file(io.file("in"), answers);
  int stopped = 0;
  constexpr int kRuns = 48;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), base);
    const std::string extract_path = dir.file("DATAOUT.SUP");
    // Even runs: once the screen has so many bytes; odd runs: once the
    // extract file (or the scratch file, early on) has grown so far.
    // Any screen byte comes after the handler is in place.
    const std::size_t screen_bytes = 1 + whole.out.size() * static_cast<std::size_t>(run) / kRuns;
    const off_t file_bytes = static_cast<off_t>(full.size() / kRuns) * (run - 1);
    const Stopped r = run_until(dir.path(), io.file("in"), io.file("err"), [&](const std::string& screen) {
      if (run % 2 == 0) return screen.size() >= screen_bytes;
      struct stat st {};
      if (run == 1) return ::stat(dir.file("SCRATCH.TMP").c_str(), &st) == 0 && st.st_size > 0;
      return ::stat(extract_path.c_str(), &st) == 0 && st.st_size >= file_bytes;
    });
    const std::string extract = read_file(extract_path);
    EXPECT_EQ(r.err, "");
    if (r.status == 0) {
      EXPECT_EQ(r.screen, whole.out);
      EXPECT_EQ(extract, full);
      continue;
    }
    ASSERT_EQ(r.status, 1);
    ++stopped;
    EXPECT_TRUE(is_prefix(extract, full)) << extract.size() << " bytes";
    EXPECT_TRUE(extract.empty() || extract.compare(extract.size() - 2, 2, "\r\n") == 0) << extract.size() << " bytes";
    // The screen up to the stop, then at most the end-of-run advance.
    std::string shown = r.screen;
    if (!is_prefix(shown, whole.out) && shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\r\n") == 0) {
      shown.resize(shown.size() - 2);
    } else if (!is_prefix(shown, whole.out) && !shown.empty() && shown.back() == '\r') {
      shown.pop_back();
    }
    EXPECT_TRUE(is_prefix(shown, whole.out)) << r.screen.size() << " screen bytes";
    // Before the extract file is made, the dialogue was going on; the
    // scratch file is left when the locations were being written or read back.
    const std::vector<std::string> entries = dir.entries();
    if (entries.size() == 3) {
      ASSERT_EQ(entries[2], "SCRATCH.TMP");
      const std::string scratch = read_file(dir.file("SCRATCH.TMP"));
      EXPECT_TRUE(is_prefix(scratch, scratch_rows)) << scratch.size() << " scratch bytes";
    } else if (entries.size() == 1) {
      EXPECT_EQ(entries[0], "LAKEBASE.SUP");
    } else {
      EXPECT_EQ(entries, (std::vector<std::string>{"DATAOUT.SUP", "LAKEBASE.SUP"}));
    }
  }
  EXPECT_GT(stopped, kRuns / 2);
}

}  // namespace

// Stops where they hurt, each delivered by strace at a chosen system call of
// a real run: during a block write of the report, right after an output
// file is made. And runs that must not be stopped or kept apart as usual:
// stop signals ignored from the start, a folder that cannot be locked.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "e2e/programs.h"
#include "e2e/small_data.h"
#include "support/run_binary.h"
#include "support/spawn.h"
#include "tools/lakebase_writer.h"

namespace {

using testing_support::is_prefix;
using testing_support::kPolls;
using testing_support::read_file;
using testing_support::run_binary;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_file;

const char* strace_binary() {
  for (const char* p : {"/usr/bin/strace", "/bin/strace"}) {
    if (::access(p, X_OK) == 0) return p;
  }
  return nullptr;
}

#define NEED_STRACE()                                                        \
  if (strace_binary() == nullptr) {                                          \
    GTEST_SKIP() << "strace is not installed: stops at a system call need it"; \
  }

// LeakSanitizer cannot work under ptrace: sanitized builds run traced without it.
const std::vector<std::string> kTracedEnvironment = {"-E", "ASAN_OPTIONS=detect_leaks=0"};

// The program run in `dir` under strace with `options`.
RunResult run_traced(std::vector<std::string> options, const char* binary, const std::vector<std::string>& args,
                     const std::string& input, const ScratchDir& dir, std::function<void()> in_child = {}) {
  options.insert(options.end(), kTracedEnvironment.begin(), kTracedEnvironment.end());
  options.push_back(binary);
  options.insert(options.end(), args.begin(), args.end());
  return run_binary({strace_binary(), options, input, dir.path(), std::move(in_child)});
}

bool ends_with_line_end(const std::string& s) { return s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0; }

// The largest data the programs take, written once for the whole file.
class LargestData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_ = new ScratchDir;
    const RunResult made = run_binary({BENCHDATA_BIN, {data_->path()}, "", data_->path(), {}});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  static void TearDownTestSuite() {
    delete data_;
    data_ = nullptr;
  }
  static ScratchDir* data_;
};
ScratchDir* LargestData::data_ = nullptr;

struct LargestCase {
  const char* name;
  const char* binary;
  std::vector<std::string> args;
  std::string input;
  const char* data;    // the data file, copied from the largest data
  const char* report;  // the file the run writes
};

void PrintTo(const LargestCase& c, std::ostream* os) { *os << c.name; }

class StopAtABlockWrite : public LargestData, public ::testing::WithParamInterface<LargestCase> {};

// Each write of the run, in order: the bytes it wrote to the report, or -1
// for a write elsewhere (the screen).
std::vector<long> writes_of(const std::string& trace, const std::string& report) {
  std::vector<long> writes;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("write(", 0) != 0) continue;
    const std::size_t name_end = line.find('>');
    const bool to_report = name_end != std::string::npos && name_end >= report.size() &&
                           line.compare(name_end - report.size() - 1, report.size() + 1, "/" + report) == 0;
    const std::size_t eq = line.rfind("= ");
    writes.push_back(to_report && eq != std::string::npos ? std::stol(line.substr(eq + 2)) : -1);
  }
  return writes;
}

// The indexes of the writes to the report.
std::vector<std::size_t> report_writes(const std::vector<long>& writes) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (writes[i] >= 0) at.push_back(i);
  }
  return at;
}

// The report's bytes written by the writes before `end`.
std::size_t written_before(const std::vector<long>& writes, std::size_t end) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < end; ++i) n += writes[i] < 0 ? 0 : static_cast<std::size_t>(writes[i]);
  return n;
}

// The report goes out in whole blocks; a stop signal during any block write
// leaves the blocks written and the rest of the line the last one ended in.
TEST_P(StopAtABlockWrite, LeavesTheBlocksWrittenEndingWithALineEnd) {
  NEED_STRACE();
  const LargestCase& c = GetParam();
  ScratchDir dir, io;
  write_file(dir.file(c.data), read_file(data_->file(c.data)));
  const auto traced = [&](std::vector<std::string> options) {
    return run_traced(std::move(options), c.binary, c.args, c.input, dir);
  };

  const RunResult whole = traced({"-o", io.file("trace"), "-y", "-s", "0", "-e", "trace=write"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(dir.file(c.report));
  const std::vector<long> writes = writes_of(read_file(io.file("trace")), c.report);
  const std::vector<std::size_t> blocks = report_writes(writes);
  ASSERT_EQ(written_before(writes, writes.size()), full.size());
  ASSERT_GT(blocks.size(), 8u);

  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
  constexpr std::size_t kStops = 8;
  for (std::size_t k = 0; k < kStops; ++k) {
    const std::size_t at = blocks[k * (blocks.size() - 1) / (kStops - 1)];
    const int sig = signals[k % 4];
    SCOPED_TRACE("signal " + std::to_string(sig) + " at write " + std::to_string(at + 1));
    const RunResult r = traced({"-o", "/dev/null", "-e", "trace=write", "-e",
                                "inject=write:signal=" + std::to_string(sig) + ":when=" + std::to_string(at + 1)});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::size_t written = written_before(writes, at + 1);
    // The blocks written, and the rest of the line that did not fit the last
    // one (a whole line when that block ended at a line end); the last block ends the report.
    const std::size_t line_end = written == full.size() ? written : full.find("\r\n", written - 1) + 2;
    const std::string report = read_file(dir.file(c.report));
    EXPECT_EQ(report.size(), line_end) << written << " bytes in the blocks";
    EXPECT_TRUE(is_prefix(report, full));
    EXPECT_TRUE(ends_with_line_end(report)) << report.size() << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StopAtABlockWrite,
    ::testing::Values(LargestCase{"Gridpull", GRIDPULL_BIN, {}, "1\n1,2,3,4\n1\n12\n", "LAKEBASE.SUP", "DATAOUT.SUP"},
                      LargestCase{"Depthnorm", DEPTHNORM_BIN, {"SUP"}, "", "CLIMATOL.SUP", "ASC_PROF.SUP"}),
    [](const ::testing::TestParamInfo<LargestCase>& i) { return std::string(i.param.name); });

// ---- small data --------------------------------------------------------------

using testing_support::small_base;
using testing_support::small_profile;

void both_data_files(const ScratchDir& d) {
  write_file(d.file("LAKEBASE.SUP"), lakefile::build_lakebase(small_base()));
  write_file(d.file("CLIMATOL.SUP"), small_profile());
}

struct CreationCase {
  const char* name;
  const char* binary;
  std::vector<std::string> args;
  std::string input;
  const char* file;  // the output file stopped at its creation
};

void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

class StopAtACreation : public ::testing::TestWithParam<CreationCase> {};

// The stop comes as the file is made (its second opening: the replacement
// tries it as an existing file first) under a umask without the owner's
// write bit. The file still gets its owner's bits, so the next run
// replaces it.
TEST_P(StopAtACreation, LeavesAFileTheNextRunReplaces) {
  NEED_STRACE();
  const CreationCase& c = GetParam();
  ScratchDir dir;
  both_data_files(dir);
  const auto umask_0222 = [] { ::umask(0222); };
  const RunResult stopped = run_traced({"-o", "/dev/null", "-P", c.file, "-e", "trace=openat", "-e",
                                        "inject=openat:signal=SIGTERM:when=2"},
                                       c.binary, c.args, c.input, dir, umask_0222);
  EXPECT_EQ(stopped.status, 1) << stopped.err;
  struct stat st {};
  ASSERT_EQ(::stat(dir.file(c.file).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0600, 0600u);

  const RunResult next = run_binary({c.binary, c.args, c.input, dir.path(), umask_0222});
  EXPECT_EQ(next.status, 0) << next.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StopAtACreation,
    ::testing::Values(CreationCase{"ScratchFile", GRIDPULL_BIN, {}, "1\n1\n", "SCRATCH.TMP"},
                      CreationCase{"ExtractFile", GRIDPULL_BIN, {}, "1\n1\n", "DATAOUT.SUP"},
                      CreationCase{"ReportFile", DEPTHNORM_BIN, {"SUP"}, "", "ASC_PROF.SUP"}),
    [](const ::testing::TestParamInfo<CreationCase>& i) { return std::string(i.param.name); });

// ---- a stop at start-up -----------------------------------------------------------

// The stop signals are taken before the programs' own start-up (their tables'
// set-up included): a stop at the C++ run-time's first allocation, before
// main, ends the run as any other, status 1 and nothing written.
TEST(StopAtStartUp, EndsTheRunAsAnyOther) {
  NEED_STRACE();
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own start-up comes first and moves the allocations";
#endif
  for (const auto& [binary, args] : {std::pair<const char*, std::vector<std::string>>{GRIDPULL_BIN, {}},
                                     std::pair<const char*, std::vector<std::string>>{DEPTHNORM_BIN, {"SUP"}}}) {
    SCOPED_TRACE(binary);
    ScratchDir dir;
    both_data_files(dir);
    // The loader's brk is the first; the second is the C++ run-time's.
    std::vector<std::string> options = {"-o", "/dev/null", "-e", "trace=brk", "-e", "inject=brk:signal=SIGTERM:when=2",
                                        binary};
    options.insert(options.end(), args.begin(), args.end());
    const RunResult r = run_binary({strace_binary(), options, "1\n1\n", dir.path(), {}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"CLIMATOL.SUP", "LAKEBASE.SUP"}));
  }
}

// ---- stop signals ignored from the start --------------------------------------

struct IgnoredCase {
  const char* name;
  const char* binary;
  std::string input;  // answered after the signals
  const char* report;
};

void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

class StartedWithSignalsIgnored : public ::testing::TestWithParam<IgnoredCase> {};

// As under nohup or in a script's background job: SIGHUP and SIGINT sent
// while the run waits at its first question change nothing.
TEST_P(StartedWithSignalsIgnored, RunsToItsEnd) {
  const IgnoredCase& c = GetParam();
  ScratchDir reference_dir;
  both_data_files(reference_dir);
  const RunResult reference = run_binary({c.binary, {}, c.input, reference_dir.path(), {}});
  ASSERT_EQ(reference.status, 0) << reference.err;

  ScratchDir dir, io;
  both_data_files(dir);
  int answers[2];
  ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
  const int out = ::open(io.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = testing_support::spawn(c.binary, {}, dir.path(), answers[0], out, err, {SIGHUP, SIGINT});
  ::close(answers[0]);
  ::close(out);
  ::close(err);
  ASSERT_GT(pid, 0);
  struct stat st {};
  for (int i = 0; i < kPolls && (::stat(io.file("out").c_str(), &st) != 0 || st.st_size == 0); ++i) {
    testing_support::pause_a_little();
  }
  ASSERT_GT(st.st_size, 0) << "no question came";
  ::kill(pid, SIGHUP);
  ::kill(pid, SIGINT);
  for (int i = 0; i < 20; ++i) testing_support::pause_a_little();
  ASSERT_EQ(::write(answers[1], c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
  ::close(answers[1]);

  EXPECT_EQ(testing_support::wait_bounded(pid), 0);
  EXPECT_EQ(read_file(io.file("out")), reference.out);
  EXPECT_EQ(read_file(io.file("err")), "");
  EXPECT_EQ(read_file(dir.file(c.report)), read_file(reference_dir.file(c.report)));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StartedWithSignalsIgnored,
    ::testing::Values(IgnoredCase{"Gridpull", GRIDPULL_BIN, "1\n1,2,3\n1\n2\n", "DATAOUT.SUP"},
                      IgnoredCase{"Depthnorm", DEPTHNORM_BIN, "SUP\n", "ASC_PROF.SUP"}),
    [](const ::testing::TestParamInfo<IgnoredCase>& i) { return std::string(i.param.name); });

// ---- a folder that cannot be locked ----------------------------------------------

// A drop box: its user may write into it but not read it, so the folder
// cannot be opened for the lock. The run says that runs at once there are
// not kept apart, and goes on. Root reads every folder: the run is made as
// nobody then, from a copy of the program in the scratch folder: the build
// may lie where nobody cannot go (a clone in root's own 0700 home).
TEST(UnlockableFolder, SaysSoAndRuns) {
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  ScratchDir reference_dir, dir;
  both_data_files(reference_dir);
  const std::string answers = "1\n1,2\n";
  const RunResult reference = testing_support::gridpull(reference_dir, answers);
  ASSERT_EQ(reference.status, 0) << reference.err;

  const std::string program = dir.file("GRIDPULL");
  std::error_code copied;
  ASSERT_TRUE(std::filesystem::copy_file(GRIDPULL_BIN, program, copied)) << copied.message();
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  const std::string box = dir.file("box");
  ASSERT_EQ(::mkdir(box.c_str(), 0700), 0);
  write_file(box + "/LAKEBASE.SUP", lakefile::build_lakebase(small_base()));
  std::function<void()> as_user;
  if (root) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod((box + "/LAKEBASE.SUP").c_str(), 0644), 0);
    ASSERT_EQ(::chown(box.c_str(), kNobody, kNobody), 0);
    as_user = [program] {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
      if (::access(program.c_str(), X_OK) != 0) ::_exit(125);
    };
  }
  ASSERT_EQ(::chmod(box.c_str(), 0300), 0);
  const RunResult r = run_binary({program, {}, answers, box, as_user});
  ::chmod(box.c_str(), 0700);
  if (r.status == 126 && root) GTEST_SKIP() << "cannot run as nobody here";
  if (r.status == 125 && root) {
    GTEST_SKIP() << "nobody cannot reach the scratch folder " << dir.path()
                 << "; a TMPDIR that every user may pass through runs this test";
  }
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\rThis folder cannot be locked: runs at once in it are not kept apart."), std::string::npos)
      << r.out;
  EXPECT_EQ(read_file(box + "/DATAOUT.SUP"), read_file(reference_dir.file("DATAOUT.SUP")));
  for (const char* name : {"LAKEBASE.SUP", "DATAOUT.SUP"}) ::unlink((box + "/" + name).c_str());
  ::rmdir(box.c_str());
}

}  // namespace

// A block write of the largest report fails for want of space as a stop
// comes: the write error's end is under way, so the stop keeps its status
// 4 and report, and the file is whole lines that begin the full report,
// the failed block's whole lines included.
TEST_F(LargestData, FullDiskAndAStopAtABlockWriteLeaveWholeLines) {
  NEED_STRACE();
  ScratchDir dir, io;
  write_file(dir.file("LAKEBASE.SUP"), read_file(data_->file("LAKEBASE.SUP")));
  const auto traced = [&](std::vector<std::string> options) {
    return run_traced(std::move(options), GRIDPULL_BIN, {}, "1\n1,2,3,4\n1\n12\n", dir);
  };
  const RunResult whole = traced({"-o", io.file("trace"), "-y", "-s", "0", "-e", "trace=write"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = read_file(dir.file("DATAOUT.SUP"));
  const std::vector<long> writes = writes_of(read_file(io.file("trace")), "DATAOUT.SUP");
  const std::vector<std::size_t> blocks = report_writes(writes);
  ASSERT_GT(blocks.size(), 8u);
  const std::size_t at = blocks[blocks.size() / 2];
  const std::size_t before = written_before(writes, at);  // the report's bytes before the failing block

  const RunResult r = traced({"-o", "/dev/null", "-e", "trace=write", "-e",
                              "inject=write:error=ENOSPC:signal=SIGTERM:when=" + std::to_string(at + 1)});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.err.find("Write error: no space left on device, FILE=DATAOUT.SUP, UNIT=12, RECORD="),
            std::string::npos) << r.err;
  const std::string report = read_file(dir.file("DATAOUT.SUP"));
  const std::size_t block_end = before + static_cast<std::size_t>(writes[at]);
  EXPECT_EQ(report.size(), full.rfind("\r\n", block_end - 2) + 2) << before << " bytes before the failed block";
  EXPECT_TRUE(is_prefix(report, full));
  EXPECT_TRUE(ends_with_line_end(report)) << report.size() << " bytes";
}

// ---- stops at the ends of a run ----------------------------------------------------

namespace {

// A stop signal delivered as the `when`-th call of `call` returns.
std::vector<std::string> stop_at(const std::string& call, int signal, long when) {
  return {"-o", "/dev/null", "-e", "trace=" + call, "-e",
          "inject=" + call + ":signal=" + std::to_string(signal) + ":when=" + std::to_string(when)};
}

// The names of the system calls of a trace, in order.
std::vector<std::string> calls_of(const std::string& trace) {
  std::vector<std::string> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t paren = line.find('(');
    const bool call = paren != std::string::npos && line.compare(0, 3, "+++") != 0 && line.compare(0, 3, "---") != 0;
    if (call) calls.push_back(line.substr(0, paren));
  }
  return calls;
}

struct FatalStopCase {
  const char* name;
  const char* binary;
  std::vector<std::string> args;
  std::string input;
  int writes_from_end;  // 0: the stop comes at the report's write; 1: at the write before it
  int signal;
};

void PrintTo(const FatalStopCase& c, std::ostream* os) { *os << c.name; }

class StopInAFatalEnd : public ::testing::TestWithParam<FatalStopCase> {};

// A stop once the fatal end has begun keeps its status and its report: the
// report as a run without the stop writes it, the screen too, status 4.
TEST_P(StopInAFatalEnd, KeepsStatus4AndTheReport) {
  NEED_STRACE();
  const FatalStopCase& c = GetParam();
  ScratchDir dir, io;
  both_data_files(dir);
  const RunResult reference = run_binary({c.binary, c.args, c.input, dir.path(), {}});
  ASSERT_EQ(reference.status, 4) << reference.err;
  ASSERT_FALSE(reference.err.empty());

  const RunResult whole = run_traced({"-o", io.file("trace"), "-e", "trace=write"}, c.binary, c.args, c.input, dir);
  ASSERT_EQ(whole.status, 4) << whole.err;
  const long writes = static_cast<long>(calls_of(read_file(io.file("trace"))).size());
  ASSERT_GT(writes, c.writes_from_end);
  const long when = writes - c.writes_from_end;

  const RunResult r = run_traced(stop_at("write", c.signal, when), c.binary, c.args, c.input, dir);
  EXPECT_EQ(r.status, 4) << "stop at write " << when;
  EXPECT_EQ(r.err, reference.err);
  EXPECT_EQ(r.out, reference.out);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, StopInAFatalEnd,
    ::testing::Values(FatalStopCase{"DepthnormAtTheReport", DEPTHNORM_BIN, {"XXX"}, "", 0, SIGTERM},
                      FatalStopCase{"GridpullAtTheReport", GRIDPULL_BIN, {}, "1\n", 0, SIGINT},
                      FatalStopCase{"GridpullAtTheScreensLastAdvance", GRIDPULL_BIN, {}, "1\n", 1, SIGHUP}),
    [](const ::testing::TestParamInfo<FatalStopCase>& i) { return std::string(i.param.name); });

// A report that standard error does not take (a full pipe nobody reads)
// does not hold a stop: the run ends at once, status 4, nothing more sent.
TEST(BlockedFatalReport, AStopEndsTheRunAtOnce) {
  ScratchDir dir;
  int screen[2];
  ASSERT_EQ(::pipe2(screen, O_CLOEXEC | O_NONBLOCK), 0);
  const std::string filler(4096, 'f');
  std::size_t filled = 0;
  for (ssize_t n; (n = ::write(screen[1], filler.data(), filler.size())) > 0;) filled += static_cast<std::size_t>(n);
  while (::write(screen[1], "f", 1) == 1) ++filled;  // any room a whole page did not take
  ASSERT_GT(filled, 0u);
  ASSERT_EQ(::fcntl(screen[1], F_SETFL, 0), 0);  // the program's writes block
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t pid = testing_support::spawn(DEPTHNORM_BIN, {"XXX"}, dir.path(), in, screen[1], screen[1]);
  ::close(in);
  ::close(screen[1]);
  ASSERT_GT(pid, 0);

  // Waits until the program is in its write to standard error.
  const std::string in_write = std::to_string(SYS_write) + " 0x2 ";
  const std::string syscall_file = "/proc/" + std::to_string(pid) + "/syscall";
  bool blocked = false;
  for (int i = 0; i < kPolls && !blocked; ++i) {
    blocked = read_file(syscall_file).rfind(in_write, 0) == 0;
    if (!blocked) testing_support::pause_a_little();
  }
  if (!blocked) {
    ::kill(pid, SIGKILL);
    testing_support::wait_bounded(pid);
    ::close(screen[0]);
    FAIL() << "never seen in its write to standard error (" << syscall_file << ")";
  }
  ::kill(pid, SIGTERM);
  EXPECT_EQ(testing_support::wait_bounded(pid), 4);

  ASSERT_EQ(::fcntl(screen[0], F_SETFL, O_NONBLOCK), 0);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(screen[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  ::close(screen[0]);
  EXPECT_EQ(got.size(), filled);
}

// From the moment the handlers are in place to the exit, no stop kills a
// run: at every call that puts a handler in place or closes a file, a stop
// ends the run with status 1, or with 0 once the normal end is under way
// (and then the report is whole); and so again on a second pass.
TEST(StopAtTheEnd, NeverKillsTheRunAndEndsAsTheRunDecided) {
  NEED_STRACE();
  ScratchDir dir, io;
  both_data_files(dir);
  const std::vector<std::string> args = {"SUP"};
  const RunResult reference = testing_support::depthnorm(dir, args);
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::string report = read_file(dir.file("ASC_PROF.SUP"));

  const RunResult whole = run_traced({"-o", io.file("trace"), "-e", "trace=rt_sigaction,close"}, DEPTHNORM_BIN, args,
                                     "", dir);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::vector<std::string> calls = calls_of(read_file(io.file("trace")));
  const std::string trace = read_file(io.file("trace"));
  // The first call that takes a stop signal; the loader's and the
  // sanitizers' calls before it are not the program's.
  const std::size_t first = trace.find("rt_sigaction(SIGINT");
  ASSERT_NE(first, std::string::npos);
  const std::size_t calls_before = calls_of(trace.substr(0, first)).size();

  const auto pass = [&] {
    std::vector<std::pair<std::string, int>> statuses;  // the call, the status
    for (const char* name : {"rt_sigaction", "close"}) {
      long k = 0;
      for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] != name) continue;
        ++k;
        if (i < calls_before) continue;
        const std::string at = std::string(name) + " " + std::to_string(k);
        const RunResult r = run_traced(stop_at(name, SIGINT, k), DEPTHNORM_BIN, args, "", dir);
        EXPECT_TRUE(r.status == 0 || r.status == 1) << at << ": status " << r.status << ", signal " << r.signal;
        if (r.status == 0) {
          EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), report) << at;
        }
        statuses.emplace_back(at, r.status);
      }
    }
    return statuses;
  };
  const std::vector<std::pair<std::string, int>> first_pass = pass();
  ASSERT_FALSE(first_pass.empty());
  // The last call closes the folder's lock, after the normal end has begun.
  EXPECT_EQ(first_pass.back().second, 0) << first_pass.back().first;
  EXPECT_EQ(pass(), first_pass);
}

}  // namespace

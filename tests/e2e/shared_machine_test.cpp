// What a run on a shared Linux machine meets around the data: a umask that
// takes the owner's write permission away, and file names that are folders,
// pipes or devices, full disks and closed screens, each reported in words
// that say what the system reported.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/in_process.h"
#include "e2e/small_data.h"
#include "support/run_binary.h"
#include "tools/climatol_writer.h"
#include "tools/lakebase_writer.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::without_line_ends;
using testing_support::write_file;

// Runs the two programs as child processes in a scratch folder and checks how they end when the
// system gets in their way. Each test first puts input files, or something that is no plain file,
// into the folder, then starts the program through run, whose optional hook changes the process's
// own umask, limits or screen. The umask tests look at the files left behind; the message tests
// look at the exit status and the error text.
RunResult run(const char* binary, const ScratchDir& dir, std::vector<std::string> args, const std::string& input,
              std::function<void()> in_child = {}) {
  return testing_support::run_binary({binary, std::move(args), input, dir.path(), std::move(in_child)});
}

using testing_support::small_base;
using testing_support::small_profile;

// ---- umask -------------------------------------------------------------------

class UnderUmask : public ::testing::TestWithParam<mode_t> {};

// Files the programs make stay theirs: owner read and write whatever the
// umask, the other bits as the umask leaves them; two runs in a row of
// each program end normally, and no scratch file stays behind.
TEST_P(UnderUmask, TwoRunsInARowOfEachProgramEndNormally) {
  const mode_t mask = GetParam();
  // Handed to run as the hook and not called here, so the input files written below keep the
  // test's own umask. Under 0777 they would otherwise come out unreadable.
  const auto masked = [mask] { ::umask(mask); };
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), lakefile::build_lakebase(small_base()));
  write_file(dir.file("CLIMATOL.SUP"), small_profile());
  // The second run meets the output files of the first, so it also shows that files made under the
  // mask can be replaced.
  for (int k = 0; k < 2; ++k) {
    const RunResult g = run(GRIDPULL_BIN, dir, {}, "1\n1,2,3\n1\n2\n", masked);
    EXPECT_EQ(g.status, 0) << "run " << k << g.err;
    const RunResult d = run(DEPTHNORM_BIN, dir, {"SUP", "FEB"}, "", masked);
    EXPECT_EQ(d.status, 0) << "run " << k << d.err;
  }
  for (const char* name : {"DATAOUT.SUP", "ASC_PROF.SUP"}) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.file(name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0600, 0600u) << name;
    // Group and other bits follow the usual 0666 less the mask: 0022 and 0222 leave 0044, 0200
    // leaves 0066, and 0777 leaves nothing.
    EXPECT_EQ(st.st_mode & 0077, 0666u & ~mask & 0077) << name;
  }
  // The whole folder is compared, so a leftover of any name fails the test.
  EXPECT_EQ(dir.entries(),
            (std::vector<std::string>{"ASC_PROF.SUP", "CLIMATOL.SUP", "DATAOUT.SUP", "LAKEBASE.SUP"}));
}

// The first three masks take the owner's write bit away, 0777 every other bit too; 0022 leaves the
// owner alone, as the ordinary case.
INSTANTIATE_TEST_SUITE_P(Masks, UnderUmask, ::testing::Values(0222, 0200, 0777, 0022),
                         [](const ::testing::TestParamInfo<mode_t>& i) {
                           // Spells the mask in octal, three bits a digit: 0200 gives 2, 0 and 0,
                           // so Umask0200.
                           return "Umask0" + std::to_string((i.param >> 6) & 7) + std::to_string((i.param >> 3) & 7) +
                                  std::to_string(i.param & 7);
                         });

// ---- what the system reported --------------------------------------------------

struct MessageCase {
  // Also the test's name in gtest, so it must be unique and hold only letters and digits.
  const char* name;
  bool depthnorm;
  // Runs in the test process before the program starts; in_child is for changes that must not
  // touch the test itself.
  std::function<void(const ScratchDir&)> arrange;
  std::function<void()> in_child;
  std::string report;  // in the report, line ends taken out
};

// gtest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class SystemMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SystemMessage, SaysWhatHappened) {
  const MessageCase& c = GetParam();
  ScratchDir dir;
  // A failed ASSERT inside arrange leaves only that lambda: the failure is recorded, but the
  // program is still run.
  c.arrange(dir);
  const RunResult r = c.depthnorm ? run(DEPTHNORM_BIN, dir, {"SUP"}, "", c.in_child)
                                  : run(GRIDPULL_BIN, dir, {}, "1\n3\n1\n12\n", c.in_child);
  EXPECT_EQ(r.status, 4);
  // Line ends are taken out first, so a message broken over several lines still matches. A report
  // may be just the beginning of the message, as those ending in RECORD= are.
  EXPECT_NE(without_line_ends(r.err).find(c.report), std::string::npos) << r.err;
}

void base_in(const ScratchDir& d) { write_file(d.file("LAKEBASE.SUP"), lakefile::build_lakebase(small_base())); }
void profile_in(const ScratchDir& d) { write_file(d.file("CLIMATOL.SUP"), small_profile()); }
// Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the process,
// and an ignored signal stays ignored across exec. Call it only as a hook: it would limit the
// test's own files as well.
void limit_files(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  // Soft limit, then hard limit; an unprivileged process cannot raise the hard one again.
  const rlimit l{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &l);
}

// The same obstacle reads differently by role: a folder under an input name "cannot be opened",
// under an output name it "already exists". A link to nothing is "not found" as input, yet still
// occupies an output name.
INSTANTIATE_TEST_SUITE_P(
    Reports, SystemMessage,
    ::testing::Values(
        MessageCase{"DataBaseIsAFolder", false, [](const ScratchDir& d) { ::mkdir(d.file("LAKEBASE.SUP").c_str(), 0700); },
                    {}, "File cannot be opened: it is a folder, not a file, FILE=LAKEBASE.SUP, UNIT=11"},
        MessageCase{"DataBaseIsAPipe", false, [](const ScratchDir& d) { ::mkfifo(d.file("LAKEBASE.SUP").c_str(), 0600); },
                    {}, "File cannot be opened: it is a device or a pipe, not a file, FILE=LAKEBASE.SUP, UNIT=11"},
        MessageCase{"ProfileFileIsADevice", true,
                    [](const ScratchDir& d) { ASSERT_EQ(::symlink("/dev/null", d.file("CLIMATOL.SUP").c_str()), 0); }, {},
                    "File cannot be opened: it is a device or a pipe, not a file, FILE=CLIMATOL.SUP, UNIT=1"},
        MessageCase{"DataBaseIsALoopOfLinks", false,
                    [](const ScratchDir& d) { ASSERT_EQ(::symlink("LAKEBASE.SUP", d.file("LAKEBASE.SUP").c_str()), 0); },
                    {}, "File cannot be opened: it is a loop of symbolic links, FILE=LAKEBASE.SUP, UNIT=11"},
        MessageCase{"ExtractNameIsAPipe", false,
                    [](const ScratchDir& d) {
                      // A good data base lets the run get as far as the extract name.
                      base_in(d);
                      ::mkfifo(d.file("DATAOUT.SUP").c_str(), 0600);
                    },
                    {}, "File already exists: it is a device or a pipe, not a file, FILE=DATAOUT.SUP, UNIT=12"},
        MessageCase{"ReportNameIsADevice", true,
                    [](const ScratchDir& d) {
                      profile_in(d);
                      ASSERT_EQ(::symlink("/dev/null", d.file("ASC_PROF.SUP").c_str()), 0);
                    },
                    {}, "File already exists: it is a device or a pipe, not a file, FILE=ASC_PROF.SUP, UNIT=2"},
        MessageCase{"DataBaseIsALinkToNothing", false,
                    [](const ScratchDir& d) { ASSERT_EQ(::symlink("NOWHERE.SUP", d.file("LAKEBASE.SUP").c_str()), 0); },
                    {}, "File not found: it is a symbolic link to nothing, FILE=LAKEBASE.SUP, UNIT=11"},
        MessageCase{"ReportNameIsALinkToNothing", true,
                    [](const ScratchDir& d) {
                      profile_in(d);
                      // NOWHERE.SUP is never made, so a check that follows the link finds no file
                      // although the name is taken.
                      ASSERT_EQ(::symlink("NOWHERE.SUP", d.file("ASC_PROF.SUP").c_str()), 0);
                    },
                    {}, "File already exists: it is a symbolic link to nothing, FILE=ASC_PROF.SUP, UNIT=2"},
        MessageCase{"ExtractNameIsAFolder", false,
                    [](const ScratchDir& d) {
                      base_in(d);
                      ::mkdir(d.file("DATAOUT.SUP").c_str(), 0700);
                    },
                    {}, "File already exists: it is a folder, not a file, FILE=DATAOUT.SUP, UNIT=12"},
        MessageCase{"ReportFileIsReadOnly", true,
                    [](const ScratchDir& d) {
                      profile_in(d);
                      // Linux lets a file be unlinked by the folder's permissions, not the file's,
                      // so mode 0444 alone would not stop the deletion.
                      write_file(d.file("ASC_PROF.SUP"), "old\r\n");
                      ::chmod(d.file("ASC_PROF.SUP").c_str(), 0444);
                    },
                    {}, "File cannot be deleted: the file is read-only, FILE=ASC_PROF.SUP, UNIT=2"},
        MessageCase{"ReportFileTooLarge", true, profile_in, [] { limit_files(2000); },
                    "Write error: file too large, FILE=ASC_PROF.SUP, UNIT=2, RECORD="},
        MessageCase{"ScreenOnAFullDevice", false, base_in,
                    [] {
                      // Every write to /dev/full fails for lack of space, so the first screen
                      // record already fails.
                      const int full = ::open("/dev/full", O_WRONLY);
                      ::dup2(full, 1);
                    },
                    "Write error: no space left on device, FILE=STDOUT, UNIT=*, RECORD=1,"},
        MessageCase{"ScreenClosed", false, base_in,
                    [] {
                      int p[2];
                      // With the reading end closed no reader is left, so a write to the screen
                      // raises SIGPIPE or, where that is ignored, fails with a broken pipe.
                      if (::pipe(p) == 0) {
                        ::close(p[0]);
                        ::dup2(p[1], 1);
                      }
                    },
                    "Write error: the screen was closed (broken pipe), FILE=STDOUT, UNIT=*, RECORD=1,"}),
    [](const ::testing::TestParamInfo<MessageCase>& i) { return std::string(i.param.name); });

}  // namespace

// Text files, in-process runs in a scratch directory: the stored lines, the
// output file replacement, the line read rules, the scratch file's rewind,
// and a full disk.
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/file_name.h"
#include "common/fatal.h"
#include "common/run.h"
#include "common/layout_io.h"
#include "common/text_file.h"
#include "support/in_process.h"
#include "support/run_binary.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::in_test;
using testing_support::run_in_process;
using testing_support::write_file;

using Outcome = testing_support::InProcessResult;

// Returns the nine permission bits, or 0 when the file cannot be examined, which cannot pass for
// the 0444 expected below.
unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(TextFile, LinesAreTheirCharactersAndCrLf) {
  ScratchDir dir;
  const Outcome o = run_in_process(dir, [] {
    // The blank after the name is not part of it: the file read back below is "DATAOUT.SUP".
    // Nothing closes unit 12, so its lines have to be in the file once the run has ended.
    lake::replace_output_file(12, "DATAOUT.SUP ");
    lake::message(12, {"abc"});
    lake::message(12, {});
    // Pieces are joined with nothing between them, and an empty list above gives an empty line.
    // The sizes are 5, 2 and 4 bytes, 11 together.
    lake::message(12, {"d", "e"});
  });
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");  // an output file's lines never reach the screen
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "abc\r\n\r\nde\r\n");
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")).size(), 11u);
}

TEST(TextFile, LayoutLinesAreNeitherTrimmedNorWrapped) {
  ScratchDir dir;
  const std::string blanks(60, ' ');
  const std::string long_text(98, 'L');
  const Outcome o = run_in_process(dir, [&] {
    static const lake::Layout kA60("(A60)");
    // The $ does not hold back the line end in a file: the 98 characters are expected with CR LF
    // after them.
    static const lake::Layout kA("(A, $)");
    lake::replace_output_file(2, "ASC_PROF.XY ");
    lake::write(2, kA60, {std::string_view(blanks)});
    lake::write(2, kA, {std::string_view(long_text)});
  });
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(read_file(dir.file("ASC_PROF.XY")), blanks + "\r\n" + long_text + "\r\n");
}

// The output file replacement: open as existing, delete, create anew.
struct ReplaceCase {
  const char* name;
  // The text "<dir>" in place of the contents stands for a folder of that name, here and in after.
  std::map<std::string, std::string> before;  // files in the directory
  std::string read_only;                      // one of them made read-only, or ""
  std::string given;
  // The complete listing of the directory after the run, so a file left over or missing fails the
  // case too.
  std::map<std::string, std::string> after;
  std::string report_head;  // empty: status 0
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class Replacement : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(Replacement, Files) {
  const ReplaceCase& c = GetParam();
  ScratchDir dir;
  for (const auto& [name, bytes] : c.before) {
    if (bytes == "<dir>") {
      ::mkdir(dir.file(name).c_str(), 0700);
    } else {
      write_file(dir.file(name), bytes);
    }
  }
  // The permission is taken away after the file has been filled, since filling it needs write
  // access.
  if (!c.read_only.empty()) {
    ASSERT_EQ(::chmod(dir.file(c.read_only).c_str(), 0444), 0);
  }
  int line = 0;
  const Outcome o = run_in_process(dir, [&] {
    line = __LINE__; lake::replace_output_file(12, c.given);
    // Reached only when the replacement succeeded, so "new" in the file shows that the unit writes
    // to the new file.
    lake::message(12, {"new"});
  });
  if (c.report_head.empty()) {
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
  } else {
    EXPECT_EQ(o.status, 4);
    EXPECT_EQ(o.err, "\r\n" + c.report_head + in_test(line));
  }
  // The map yields its names in sorted order, and the comparison with the directory's entries
  // depends on both being in the same order.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : c.after) {
    names.push_back(name);
    if (bytes != "<dir>") {
      EXPECT_EQ(read_file(dir.file(name)), bytes) << name;
    }
  }
  EXPECT_EQ(dir.entries(), names);
  if (!c.read_only.empty()) {
    // A refused replacement must leave the permission bits alone as well as the contents.
    EXPECT_EQ(mode_of(dir.file(c.read_only)), 0444u);
  }
  for (const auto& [name, bytes] : c.before) {
    if (bytes == "<dir>") ::rmdir(dir.file(name).c_str());
  }
}

// The new file takes the given spelling, so "dataout.sup" goes and "DATAOUT.SUP" appears, and
// reports use the given spelling too, even for "Dataout.Sup". The 5000 old bytes are longer than
// the new line, so any remainder would show. A folder cannot be opened as an existing file, so the
// failure comes from the creation: the name already exists.
INSTANTIATE_TEST_SUITE_P(
    TextFile, Replacement,
    ::testing::Values(
        ReplaceCase{"NoFileYet", {}, "", "DATAOUT.SUP ", {{"DATAOUT.SUP", "new\r\n"}}, ""},
        ReplaceCase{"OldContentsGo",
                    {{"DATAOUT.SUP", std::string(5000, 'z')}},
                    "",
                    "DATAOUT.SUP ",
                    {{"DATAOUT.SUP", "new\r\n"}},
                    ""},
        ReplaceCase{"OtherCaseIsTheSameFile",
                    {{"dataout.sup", "old\r\n"}},
                    "",
                    "DATAOUT.SUP ",
                    {{"DATAOUT.SUP", "new\r\n"}},
                    ""},
        ReplaceCase{"ReadOnlyStaysUnchanged",
                    {{"DATAOUT.SUP", "keep me\r\n"}},
                    "DATAOUT.SUP",
                    "DATAOUT.SUP ",
                    {{"DATAOUT.SUP", "keep me\r\n"}},
                    "File cannot be deleted: the file is read-only, FILE=DATAOUT.SUP, UNIT=12"},
        ReplaceCase{"ReadOnlyInOtherCase",
                    {{"Dataout.Sup", "keep me\r\n"}},
                    "Dataout.Sup",
                    "DATAOUT.SUP ",
                    {{"Dataout.Sup", "keep me\r\n"}},
                    "File cannot be deleted: the file is read-only, FILE=DATAOUT.SUP, UNIT=12"},
        ReplaceCase{"TwoCharacterCode", {}, "", "ASC_PROF.XY ", {{"ASC_PROF.XY", "new\r\n"}}, ""},
        ReplaceCase{"NameThatCannotBeOpenedExists",
                    {{"DATAOUT.SUP", "<dir>"}},
                    "",
                    "DATAOUT.SUP ",
                    {{"DATAOUT.SUP", "<dir>"}},
                    "File already exists: it is a folder, not a file, FILE=DATAOUT.SUP, UNIT=12"},
        ReplaceCase{"SlashIsNeverCreated",
                    {{"sub", "<dir>"}},
                    "",
                    "sub/OUT.TXT",
                    {{"sub", "<dir>"}},
                    "File cannot be created, FILE=sub/OUT.TXT, UNIT=12"},
        ReplaceCase{"NameOf52Characters",
                    {},
                    "",
                    std::string(52, 'n'),
                    {},
                    "File name longer than 51 characters, FILE=\r\n" + std::string(52, 'n') + ", UNIT=12"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

// Line reads: CR ends a line and the next byte goes as its LF, a lone LF is
// data, 1Ah ends the data, a partial last line counts.
struct ReadCase {
  const char* name;
  std::string bytes;
  // Written without padding and at most 8 characters long, because the test fills them up to 8 and
  // a longer one would make that count wrap around.
  std::vector<std::string> lines;  // then the end-of-file error
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class LineRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineRead, LinesThenEndOfFile) {
  const ReadCase& c = GetParam();
  ScratchDir dir;
  write_file(dir.file("SCRATCH.TMP"), c.bytes);
  std::vector<std::string> got;
  int line = 0;
  const Outcome o = run_in_process(dir, [&] {
    static const lake::Layout kA8("(A8)");
    // If this fails, only the lambda is left; the run then ends without the fatal status and the
    // check on it fails.
    ASSERT_TRUE(lake::open_existing(25, "SCRATCH.TMP"));
    // There is no exit condition: the end-of-file report ends the run from inside the read, so got
    // holds just the lines read before it.
    for (;;) {
      char text[8];
      line = __LINE__; lake::read(25, kA8, {std::span<char>(text)});
      got.emplace_back(text, 8);
    }
  });
  EXPECT_EQ(o.status, 4);
  std::vector<std::string> padded;
  // The layout fills short lines with blanks, so "12" is expected as "12" and six blanks. The loop
  // takes a copy because append changes the string.
  for (std::string l : c.lines) padded.push_back(l.append(8 - l.size(), ' '));
  EXPECT_EQ(got, padded);
  // For text files the report names the line that was asked for, one past the last one read: an
  // empty file reports RECORD=1.
  EXPECT_EQ(o.err, "\r\nEnd of file encountered, FILE=SCRATCH.TMP, UNIT=25, RECORD=" +
                       std::to_string(c.lines.size() + 1) + ", COLUMN=0" + in_test(line));
}

// In "12\r34\r\n" the CR ends "12", the 3 goes in place of the LF, and "4" is the next line. 1Ah
// at the start of a line adds no line, but after "ab" it leaves "ab" as a partial one. That
// literal is split because the hex escape would otherwise take in the c and d. Of the 100000
// characters 8 are delivered and the rest skipped, so the next read gives "xy".
INSTANTIATE_TEST_SUITE_P(
    TextFile, LineRead,
    ::testing::Values(ReadCase{"Empty", "", {}}, ReadCase{"LoneLfIsData", "12\n3\r\n", {"12\n3"}},
                      ReadCase{"ByteAfterCrIsSkipped", "12\r34\r\n", {"12", "4"}},
                      ReadCase{"EmptyLines", "\r\n\r\nx\r\n", {"", "", "x"}},
                      ReadCase{"PartialLastLine", "ab\r\ncd", {"ab", "cd"}},
                      ReadCase{"CrAtTheVeryEnd", "ab\r", {"ab"}},
                      ReadCase{"CtrlZEndsTheData", "ab\r\n\x1a\r\ncd\r\n", {"ab"}},
                      ReadCase{"CtrlZInsideALine", "ab\x1a" "cd\r\nef\r\n", {"ab"}},
                      ReadCase{"LongLineIsCutByTheLayout", std::string(100000, 'w') + "\r\nxy\r\n",
                               {"wwwwwwww", "xy"}}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(TextFile, ScratchFileIsRewoundReadBackAndDeleted) {
  ScratchDir dir;
  // Both lines are 17 characters, the width of the layout, so they come back without padding or
  // cutting.
  const std::string first = "    1 47.25 88.50", second = "    2  4.50  8.85";
  std::vector<std::string> got;
  bool existed_before_close = false;
  const Outcome o = run_in_process(dir, [&] {
    static const lake::Layout kA17("(A17)");
    lake::replace_output_file(25, "SCRATCH.TMP");
    lake::message(25, {first});
    lake::message(25, {second});
    // The unit turns from writing to reading here; without the rewind the reads would not start at
    // the first line.
    lake::rewind_unit(25);
    char text[17];
    // The second pass shows that a rewind after reading gives the same lines again and loses none.
    for (int pass = 0; pass < 2; ++pass) {
      lake::read(25, kA17, {std::span<char>(text)});
      got.emplace_back(text, 17);
      lake::read(25, kA17, {std::span<char>(text)});
      got.emplace_back(text, 17);
      lake::rewind_unit(25);
    }
    // Looked up by name while the unit is still open, so the lines must already have reached the
    // file, and the reads must not have changed it.
    existed_before_close = read_file("SCRATCH.TMP") == first + "\r\n" + second + "\r\n";
    lake::close_unit(25, lake::Disposition::Delete);
    lake::close_unit(25, lake::Disposition::Delete);  // no longer open: nothing
  });
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(got, (std::vector<std::string>{first, second, first, second}));
  EXPECT_TRUE(existed_before_close);
  EXPECT_TRUE(dir.entries().empty());
}

TEST(TextFile, ThirdLineOfATwoLineScratchFileIsTheEndOfFile) {
  ScratchDir dir;
  int line = 0;
  const Outcome o = run_in_process(dir, [&] {
    // Five columns for the number and six for each of the two others, which matches the 17
    // characters of the lines below.
    static const lake::Layout kLine("(I5, 2F6.2)");
    lake::replace_output_file(25, "SCRATCH.TMP");
    lake::message(25, {"    1 47.25 88.50"});
    lake::message(25, {"    2 47.50 88.75"});
    lake::rewind_unit(25);
    std::int32_t n = 0;
    float lat = 0, lon = 0;
    lake::read(25, kLine, {n, lat, lon});
    lake::read(25, kLine, {n, lat, lon});
    line = __LINE__; lake::read(25, kLine, {n, lat, lon});
  });
  EXPECT_EQ(o.status, 4);
  // The record count starts anew at the rewind: the third read reports 3, not 5, although two
  // lines were written before.
  EXPECT_EQ(o.err, "\r\nEnd of file encountered, FILE=SCRATCH.TMP, UNIT=25, RECORD=3, COLUMN=0" + in_test(line));
  // A fatal end keeps the scratch file.
  EXPECT_EQ(read_file(dir.file("SCRATCH.TMP")), "    1 47.25 88.50\r\n    2 47.50 88.75\r\n");
}

// More lines than one block holds, written and read back across the block ends.
TEST(TextFile, ManyLinesRoundTripThroughTheBlocks) {
  ScratchDir dir;
  // At 19 bytes a line this is 247,000 bytes, several times the 65,536 that fill a block in the
  // full-disk test below. As 19 does not divide that evenly, lines also fall across the block
  // ends.
  constexpr int kLines = 13000;
  auto line_of = [](int i) {
    // Right-aligned in 17 columns, so 12345 gets 12 blanks before it and the layout returns the
    // whole line.
    std::string s = std::to_string(i);
    return std::string(17 - s.size(), ' ') + s;
  };
  int mismatches = 0;
  const Outcome o = run_in_process(dir, [&] {
    static const lake::Layout kA17("(A17)");
    lake::replace_output_file(25, "SCRATCH.TMP");
    for (int i = 1; i <= kLines; ++i) lake::message(25, {line_of(i)});
    lake::rewind_unit(25);
    for (int i = 1; i <= kLines; ++i) {
      char text[17];
      lake::read(25, kA17, {std::span<char>(text)});
      // Differences are counted, not reported one by one, so a broken block end gives one failure
      // and not thousands.
      if (std::string(text, 17) != line_of(i)) ++mismatches;
    }
    // Closing without a disposition keeps the file, which is compared byte for byte below.
    lake::close_unit(25);
  });
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(mismatches, 0);
  std::string expected;
  for (int i = 1; i <= kLines; ++i) expected += line_of(i) + "\r\n";
  EXPECT_EQ(read_file(dir.file("SCRATCH.TMP")), expected);
}

TEST(TextFile, FatalEndKeepsWhatWasWritten) {
  ScratchDir dir;
  const Outcome o = run_in_process(dir, [] {
    lake::replace_output_file(12, "DATAOUT.SUP");
    lake::replace_output_file(25, "SCRATCH.TMP");
    lake::message(12, {"first"});
    lake::message(25, {"    1 47.25 88.50"});
    // Neither unit has been closed, so the fatal end itself must bring the lines of both into
    // their files, and it must not delete the scratch file.
    lake::fatal(lake::ErrorKind::Subscript);
  });
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "first\r\n");
  EXPECT_EQ(read_file(dir.file("SCRATCH.TMP")), "    1 47.25 88.50\r\n");
}

// A scratch file whose folder went away during the run cannot be deleted,
// and the report says what the system said.
TEST(TextFile, FileGoneBeforeItsDeletionIsSaidSo) {
  ScratchDir dir;
  int line = 0;
  const Outcome o = run_in_process(dir, [&] {
    lake::replace_output_file(25, "SCRATCH.TMP");
    lake::message(25, {"    1 47.25 88.50"});
    // Removing the name leaves the open file usable, so the unit notices nothing until the close
    // tries to delete it by that name.
    ASSERT_EQ(::unlink("SCRATCH.TMP"), 0);
    line = __LINE__; lake::close_unit(25, lake::Disposition::Delete);
  });
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.err, "\r\nFile cannot be deleted: the file or its folder is gone, FILE=SCRATCH.TMP, UNIT=\r\n25" +
                       in_test(line));
}

TEST(TextFile, CreatingAnExistingNameIsFatal) {
  ScratchDir dir;
  write_file(dir.file("DATAOUT.SUP"), "old");
  int line = 0;
  const Outcome o = run_in_process(dir, [&] {
    // Creation alone neither deletes nor empties what is there, which is why replace_output_file
    // has to delete first; the old bytes must survive the failure.
    line = __LINE__; lake::create_new(12, "DATAOUT.SUP");
  });
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.err, "\r\nFile already exists, FILE=DATAOUT.SUP, UNIT=12" + in_test(line));
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "old");
}

TEST(TextFile, ExistingOpenReportsFailureWithoutEndingTheRun) {
  ScratchDir dir;
  ::mkdir(dir.file("ADIR").c_str(), 0700);
  std::vector<bool> opened;
  const Outcome o = run_in_process(dir, [&] {
    // A missing file, a folder, a name over 51 characters and a name with a slash each give false
    // here, where opening a record file ends the run for the same kinds of name.
    opened.push_back(lake::open_existing(12, "NOSUCH.TXT"));
    opened.push_back(lake::open_existing(12, "ADIR"));
    opened.push_back(lake::open_existing(12, std::string(52, 'a')));
    opened.push_back(lake::open_existing(12, "../x"));
  });
  ::rmdir(dir.file("ADIR").c_str());
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(opened, (std::vector<bool>{false, false, false, false}));
}

TEST(TextFile, FileNameRules) {
  struct Case {
    std::string fixed, name;
  } cases[] = {
      {"DATAOUT.SUP ", "DATAOUT.SUP"}, {"CLIMATOL.   ", "CLIMATOL."},     {"CLIMATOL.S P", "CLIMATOL.S"},
      {"  SCRATCH.TMP", "SCRATCH.TMP"}, {std::string("AB\0CD", 5), "AB"}, {"            ", ""},
      {"ASC_PROF.XY ", "ASC_PROF.XY"},
  };
  for (const Case& c : cases) EXPECT_EQ(lake::file_name_of(c.fixed), c.name) << c.fixed;
}

// A full disk: the file system takes fewer bytes than written.
class FullDisk : public ::testing::Test {
 protected:
  // Lowers the process's file size limit, so that a write beyond it fails with "file too large".
  // It applies to whatever the process writes until TearDown, and the signal must be ignored
  // because its default action ends the process.
  void limit(rlim_t bytes) {
    // A failure message written to a redirected log must not kill the test.
    ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    rlimit l = saved_;
    // Only the soft limit changes. The hard limit stays, since an unprivileged process could not
    // raise it again in TearDown.
    l.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &l), 0);
    limited_ = true;
  }
  void TearDown() override {
    // Restores only what was really changed: saved_ starts as zeros, and setting those would
    // forbid writing to files altogether.
    if (limited_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, SIG_DFL);
  }

 private:
  rlimit saved_{};
  bool limited_ = false;
};

TEST_F(FullDisk, WhileLinesAreWritten) {
  ScratchDir dir;
  const std::string text(20, 'f');  // 22 bytes a line: line 2979 fills the first block
  int line = 0;
  // The limit is far below one block, yet the first 2978 lines succeed because they are still held
  // in memory; the failure shows when the block is written out.
  limit(1000);
  const Outcome o = run_in_process(dir, [&] {
    lake::replace_output_file(2, "ASC_PROF.SUP");
    for (int i = 0; i < 5000; ++i) {
      line = __LINE__; lake::message(2, {text});
    }
  });
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.err,
            "\r\nWrite error: file too large, FILE=ASC_PROF.SUP, UNIT=2, RECORD=2979, COLUMN=\r\n20" + in_test(line));
  std::string expected;
  while (expected.size() < 1000) expected += text + "\r\n";
  // What fitted stays in the file: 45 whole lines make 990 bytes, and 10 characters of the next
  // one follow.
  EXPECT_EQ(read_file(dir.file("ASC_PROF.SUP")), expected.substr(0, 1000));
}

TEST_F(FullDisk, AtTheNormalEnd) {
  ScratchDir dir;
  int line = 0;
  limit(200);
  const Outcome o = run_in_process(dir, [&] {
    lake::replace_output_file(12, "DATAOUT.SUP");
    // Ten lines of 32 bytes are 320, above the limit of 200 but well short of a block, so none of
    // these calls fails.
    for (int i = 0; i < 10; ++i) lake::message(12, {std::string(30, 'e')});
    // The normal end writes out what is still held, so the failure appears here and must turn the
    // status from 0 into 4.
    line = __LINE__; lake::normal_end();
  });
  EXPECT_EQ(o.status, 4);
  // The position is that of the last line written, record 10 with 30 characters, and not the place
  // in the file where the space ran out.
  EXPECT_EQ(o.err, "\r\nWrite error: file too large, FILE=DATAOUT.SUP, UNIT=12, RECORD=10, COLUMN=\r\n30" +
                       in_test(line));
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")).size(), 200u);
}

}  // namespace

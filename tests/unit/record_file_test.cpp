// Record files, in-process runs in a scratch directory: the two-step
// opening, the record count fixed at the open, fields past the record end,
// and the reports of the failures.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "common/layout_io.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "support/in_process.h"
#include "support/run_binary.h"
#include "tools/record_builder.h"

namespace {

using testing_support::ScratchDir;
using testing_support::in_test;
using testing_support::run_in_process;
using testing_support::write_file;

using Outcome = testing_support::InProcessResult;

// A file of `size` bytes whose first two hold the record length and whose
// record r (of that length) begins with the number r.
std::string data_base(std::int16_t stored, std::size_t size, std::size_t record_length = 0) {
  // The zero fill lets a stored length of 0 or a record without a number read as zeros.
  std::string bytes(size, '\0');
  const auto put16 = [&](std::size_t at, std::int32_t v) {
    // A number whose two bytes would not both fit is left out, so a file that ends inside a number
    // is built without writing past the string.
    if (at + 1 < size) {
      bytes[at] = static_cast<char>(v & 0xff);
      bytes[at + 1] = static_cast<char>((v >> 8) & 0xff);
    }
  };
  // The loop starts at record 2 because record 1 begins with the length instead. With length 300
  // and size 1000 it marks offsets 300, 600 and 900, so the incomplete fourth record carries a
  // number too. A length of 0 has to skip the loop, as the offset would stay 0 and the loop would
  // not end.
  for (std::size_t r = 2; record_length > 0 && (r - 1) * record_length < size; ++r) {
    put16((r - 1) * record_length, static_cast<std::int32_t>(r));
  }
  put16(0, stored);
  return bytes;
}

// One file and the reads made on it. With status 0 the reads succeed and report_head is ignored;
// with status 4 the run ends in the opening or in the last read listed.
struct TwoStepCase {
  const char* name;
  std::int16_t stored;
  std::size_t file_size;
  std::vector<std::int32_t> reads;  // record numbers read after the opening, 2 bytes each
  int status;
  std::string report_head;  // the report's first line without "\r\n" before it
};

void PrintTo(const TwoStepCase& c, std::ostream* os) { *os << c.name; }

class TwoStepOpening : public ::testing::TestWithParam<TwoStepCase> {};

TEST_P(TwoStepOpening, OpensReadsAndFails) {
  const TwoStepCase& c = GetParam();
  ScratchDir dir;
  // A stored length of 0 or -1 describes no records, so it is passed as 0; a direct cast of -1
  // would give a huge size.
  const std::size_t length = c.stored > 0 ? static_cast<std::size_t>(c.stored) : 0;
  write_file(dir.file("LAKEBASE.SUP"), data_base(c.stored, c.file_size, length));
  std::int16_t got_length = 0;
  std::vector<std::int16_t> firsts;
  int line = 0;
  // The run shares this process's memory, so the captured variables carry its results out, also
  // when a fatal report ends it early.
  const Outcome o = run_in_process(dir, [&] {
    // The opening and the reads share one source line so that whichever fails, the report names
    // the number kept in line. That number is set first, because a failing call does not come
    // back.
    line = __LINE__; got_length = lake::open_record_file_two_step(11, "LAKEBASE.SUP"); for (std::int32_t r : c.reads) { std::int16_t v = 0; lake::read_record(11, r, {v}); firsts.push_back(v); }
  });
  EXPECT_EQ(o.status, c.status) << o.err;
  EXPECT_EQ(o.out, "");
  if (c.status == 0) {
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(got_length, c.stored);
    ASSERT_EQ(firsts.size(), c.reads.size());
    for (std::size_t i = 0; i < firsts.size(); ++i) {
      // Record 1 begins with the record length, the others with their own number: reading 3, 1, 2
      // from the file of 300-byte records gives 3, 300, 2.
      EXPECT_EQ(firsts[i], c.reads[i] == 1 ? c.stored : c.reads[i]) << "record " << c.reads[i];
    }
  } else {
    EXPECT_EQ(o.err, "\r\n" + c.report_head + in_test(line));
  }
}

// The cases append the position, which is that of the last successful read: 0 and 0 before the
// first one, and "3, COLUMN=2" after two bytes of record 3, though it was record 4 that was asked
// for.
const std::string kEof = "End of file encountered, FILE=LAKEBASE.SUP, UNIT=11, RECORD=";

// The sizes sit on both sides of each limit. 255 bytes fail in the opening itself, with no read
// listed; 1000 bytes at length 300 give three records, and the 100 bytes left over are not a
// fourth; 32767 is the largest length a signed 16-bit number can hold.
INSTANTIATE_TEST_SUITE_P(
    RecordFile, TwoStepOpening,
    ::testing::Values(
        TwoStepCase{"Only255Bytes", 256, 255, {}, 4, kEof + "0, COLUMN=0"},
        TwoStepCase{"Exactly256Bytes", 256, 256, {1}, 0, ""},
        TwoStepCase{"Exactly256BytesRecord2", 256, 256, {1, 2}, 4, kEof + "1, COLUMN=2"},
        TwoStepCase{"ThreeWholeRecordsOf300", 300, 1000, {3, 1, 2}, 0, ""},
        TwoStepCase{"PartOfARecordIsNone", 300, 1000, {3, 4}, 4, kEof + "3, COLUMN=2"},
        TwoStepCase{"LongerThanTheFile", 700, 600, {1}, 4, kEof + "0, COLUMN=0"},
        TwoStepCase{"StoredZero", 0, 512, {}, 4,
                    "Record length zero or negative, FILE=LAKEBASE.SUP, UNIT=11"},
        TwoStepCase{"StoredMinusOne", -1, 512, {}, 4,
                    "Record length zero or negative, FILE=LAKEBASE.SUP, UNIT=11"},
        TwoStepCase{"StoredLargest", 32767, 32767, {1}, 0, ""},
        TwoStepCase{"StoredLargestFileShort", 32767, 32766, {1}, 4, kEof + "0, COLUMN=0"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(RecordFile, StoredBytesFFFFAreMinusOne) {
  ScratchDir dir;
  std::string bytes(512, 'x');
  // Taken as signed 16-bit, FF FF is -1 and not 65535, so the report must be the one for a
  // negative length, not the one for a length above 32767.
  bytes[0] = bytes[1] = static_cast<char>(0xff);
  write_file(dir.file("LAKEBASE.SUP"), bytes);
  const Outcome o = run_in_process(dir, [] { lake::open_record_file_two_step(11, "LAKEBASE.SUP"); });
  EXPECT_EQ(o.status, 4);
  // Searching backwards from position 0 can match only at the start, so this compares the
  // beginning of the report and leaves out the source line after it.
  EXPECT_EQ(o.err.rfind("\r\nRecord length zero or negative, FILE=LAKEBASE.SUP, UNIT=11\r\n", 0), 0u) << o.err;
}

// Fields are filled in order from the record's first byte; past its end, blanks.
TEST(RecordFile, FieldsPastTheRecordEndAreBlanks) {
  ScratchDir dir;
  write_file(dir.file("SHORT.REC"), "0123456789");
  // The buffers start as zeros, so a blank found in them later was put there by the read.
  std::uint8_t a[2] = {}, b[2] = {}, c[2] = {}, d[16] = {};
  std::uint8_t e[3] = {};
  std::int16_t whole = 0;
  const Outcome o = run_in_process(dir, [&] {
    // Ten bytes at length 3 make the records "012", "345" and "678"; the "9" belongs to none.
    lake::open_record_file(1, "SHORT.REC", 3);
    // Record 2 is "345": the first field takes "34", the second gets "5" and one blank.
    lake::read_record(1, 2, {lake::RecordTarget(a, 2), lake::RecordTarget(b, 2)});
    lake::read_record(1, 3, {lake::RecordTarget(e, 3)});
    lake::close_unit(1);
    // The same bytes are now cut into five records of 2, so record 5 is "89". The unit was closed
    // before it is opened with the new length.
    lake::open_record_file(1, "SHORT.REC", 2);
    lake::read_record(1, 1, {lake::RecordTarget(c, 2), lake::RecordTarget(d, 16)});
    lake::read_record(1, 5, {whole});
  });
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(std::string(a, a + 2), "34");
  EXPECT_EQ(std::string(b, b + 2), "5 ");  // the next record is never touched
  EXPECT_EQ(std::string(e, e + 3), "678");
  EXPECT_EQ(std::string(c, c + 2), "01");
  EXPECT_EQ(std::string(d, d + 16), std::string(16, ' '));
  EXPECT_EQ(whole, ('9' << 8) | '8');  // little-endian as stored
}

TEST(RecordFile, ReadsAreIndependentOfTheirOrder) {
  ScratchDir dir;
  // Six records of 8 bytes; record 5 holds "rec5abcd", of which the 6-byte field below takes
  // "rec5ab".
  lakefile::RecordFileBuilder b(8, 6);
  for (std::size_t r = 1; r <= 6; ++r) b.put_text(r, 0, "rec" + std::to_string(r) + "abcd", 8);
  write_file(dir.file("ORDER.DAT"), b.bytes());
  std::vector<std::string> got;
  const Outcome o = run_in_process(dir, [&] {
    lake::open_record_file(3, "ORDER.DAT", 8);
    // Going back from 5 to 2 and then to 5 again shows that the record number alone sets the
    // position, not the read before it.
    for (std::int32_t r : {5, 2, 5}) {
      char text[6];
      lake::read_record(3, r, {std::span<char>(text)});
      got.emplace_back(text, 6);
    }
  });
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(got, (std::vector<std::string>{"rec5ab", "rec2ab", "rec5ab"}));
}

TEST(RecordFile, EmptyFieldListStillNeedsAWholeRecord) {
  ScratchDir dir;
  // 25 bytes at length 10 are two whole records and 5 bytes more. Reading record 2 with no fields
  // succeeds and leaves RECORD=2, COLUMN=0 for the report; record 3 fails although no byte of it
  // is wanted.
  write_file(dir.file("E.DAT"), std::string(25, 'e'));
  int line = 0;
  const Outcome o = run_in_process(dir, [&] {
    lake::open_record_file(7, "E.DAT", 10);
    lake::read_record(7, 2, std::span<const lake::RecordTarget>());
    line = __LINE__; lake::read_record(7, 3, std::span<const lake::RecordTarget>());
  });
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.err, "\r\nEnd of file encountered, FILE=E.DAT, UNIT=7, RECORD=2, COLUMN=0" + in_test(line));
}

// The record count is fixed at the open: a file cut afterwards is not
// an end of file but a read that could not be made, and the report says why.
TEST(RecordFile, FileCutWhileItIsReadIsSaidSo) {
  ScratchDir dir;
  write_file(dir.file("E.DAT"), std::string(30, 'e'));
  std::int16_t v = 0;
  int line = 0;
  const Outcome o = run_in_process(dir, [&] {
    lake::open_record_file(7, "E.DAT", 10);
    // Record 1 (bytes 0 to 9) survives the cut, record 3 (bytes 20 to 29) does not. A failed
    // assertion here leaves just the lambda, and the status check after the run then fails.
    ASSERT_EQ(::truncate("E.DAT", 15), 0);
    lake::read_record(7, 1, {v});
    line = __LINE__; lake::read_record(7, 3, {v});
  });
  EXPECT_EQ(o.status, 4);
  // Unlike the end of file, a read error names the record being asked for: 3, not the 1 read
  // before it. The long report carries that number over to a second line.
  EXPECT_EQ(o.err, "\r\nRead error: the file got shorter while it was read, FILE=E.DAT, UNIT=7, RECORD=\r\n3, COLUMN=0" +
                       in_test(line));
}

TEST(RecordFile, ReadOnlyFileIsReadAsUsual) {
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), data_base(256, 768, 256));
  ASSERT_EQ(::chmod(dir.file("LAKEBASE.SUP").c_str(), 0444), 0);
  std::int16_t third = 0;
  const Outcome o = run_in_process(dir, [&] {
    lake::open_record_file_two_step(11, "LAKEBASE.SUP");
    lake::read_record(11, 3, {third});
  });
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(third, 3);
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("LAKEBASE.SUP").c_str(), &st), 0);
  // Opening and reading must leave the permission bits as they were.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// Names: case does not matter, a blank ends the name, "/" never reaches a directory.
struct NameCase {
  const char* name;
  const char* on_disk;  // nullptr: no file
  std::string given;    // the program's fixed-length text
  std::string report_head;  // empty: opens
  const char* link_to = nullptr;  // on_disk is a symbolic link to this name
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class RecordFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RecordFileNames, Open) {
  const NameCase& c = GetParam();
  ScratchDir dir;
  // The link case comes first because on_disk then names the link itself. Its target is relative
  // and so is looked up inside the scratch folder.
  if (c.link_to != nullptr) {
    ASSERT_EQ(::symlink(c.link_to, dir.file(c.on_disk).c_str()), 0);
  } else if (c.on_disk != nullptr) {
    write_file(dir.file(c.on_disk), data_base(256, 256));
  }
  ::mkdir(dir.file("sub").c_str(), 0700);
  // This file exists in every case, so "sub/LAKEBASE.SUP" being reported as not found shows that
  // the slash is refused, not that the file is missing.
  write_file(dir.file("sub/LAKEBASE.SUP"), data_base(256, 256));
  // A destructor does the removal so that it also happens when an assertion leaves the test early.
  // Being declared after dir, it runs while dir still exists, and it empties the folder first
  // because rmdir takes only an empty one.
  struct RemoveSub {
    const ScratchDir& d;
    ~RemoveSub() {
      ::unlink(d.file("sub/LAKEBASE.SUP").c_str());
      ::rmdir(d.file("sub").c_str());
    }
  } remove_sub{dir};
  int line = 0;
  const Outcome o = run_in_process(dir, [&] {
    line = __LINE__; lake::open_record_file_two_step(11, c.given);
  });
  if (c.report_head.empty()) {
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
  } else {
    EXPECT_EQ(o.status, 4);
    EXPECT_EQ(o.err, "\r\n" + c.report_head + in_test(line));
  }
}

// The blank cuts the name but the dot stays: "LAKEBASE.   " looks for "LAKEBASE.". The slash rule
// concerns the given name, so a link that points to "sub/LAKEBASE.SUP" still opens. 52 characters
// is one above the limit.
INSTANTIATE_TEST_SUITE_P(
    RecordFile, RecordFileNames,
    ::testing::Values(
        NameCase{"Missing", nullptr, "LAKEBASE.SUP", "File not found, FILE=LAKEBASE.SUP, UNIT=11"},
        NameCase{"OtherCaseOnDisk", "lakebase.Sup", "LAKEBASE.SUP", ""},
        NameCase{"LowerCaseGiven", "LAKEBASE.SUP", "lakebase.sup", ""},
        NameCase{"TrailingBlankEndsTheName", "LAKEBASE.SUP", "LAKEBASE.SUP   ", ""},
        NameCase{"BlankCodeMissing", "LAKEBASE.SUP", "LAKEBASE.   ", "File not found, FILE=LAKEBASE., UNIT=11"},
        NameCase{"BlankCodeOpensTheDotName", "LAKEBASE.", "LAKEBASE.   ", ""},
        NameCase{"BlankInsideTheCode", "CLIMATOL.S", "CLIMATOL.S P", ""},
        NameCase{"SlashIsNeverFollowed", nullptr, "sub/LAKEBASE.SUP",
                 "File not found, FILE=sub/LAKEBASE.SUP, UNIT=11"},
        NameCase{"LinkToNothing", "LAKEBASE.SUP", "LAKEBASE.SUP",
                 "File not found: it is a symbolic link to nothing, FILE=LAKEBASE.SUP, UNIT=\r\n11", "NOWHERE.SUP"},
        NameCase{"LinkToNothingInOtherCase", "lakebase.sup", "LAKEBASE.SUP",
                 "File not found: it is a symbolic link to nothing, FILE=LAKEBASE.SUP, UNIT=\r\n11", "NOWHERE.SUP"},
        NameCase{"LinkToAFileOpens", "LAKEBASE.SUP", "LAKEBASE.SUP", "", "sub/LAKEBASE.SUP"},
        NameCase{"DirectoryIsNoFile", nullptr, "sub", "File cannot be opened: it is a folder, not a file, FILE=sub, UNIT=11"},
        NameCase{"NameOf52Characters", nullptr, std::string(52, 'N'),
                 "File name longer than 51 characters, FILE=\r\n" + std::string(52, 'N') + ", UNIT=11"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(RecordFile, RecordLengthAndNumberOutOfRange) {
  ScratchDir dir;
  write_file(dir.file("R.DAT"), std::string(300, 'r'));
  struct Case {
    std::int32_t length, record;
    std::string head;
  } cases[] = {
      {32768, 1, "Record length above 32767, FILE=R.DAT, UNIT=4"},
      {0, 1, "Record length zero or negative, FILE=R.DAT, UNIT=4"},
      {100, 0, "Record number zero or negative, FILE=R.DAT, UNIT=4"},
      {100, -3, "Record number zero or negative, FILE=R.DAT, UNIT=4"},
  };
  // The first two cases fail at the open, so their read is not reached; the last two open with
  // length 100 and fail at the read. One source line for both calls lets one number serve.
  for (const Case& c : cases) {
    int line = 0;
    const Outcome o = run_in_process(dir, [&] {
      line = __LINE__; lake::open_record_file(4, "R.DAT", c.length); lake::read_record(4, c.record, {});
    });
    EXPECT_EQ(o.status, 4);
    EXPECT_EQ(o.err, "\r\n" + c.head + in_test(line));
  }
}

TEST(RecordFile, TooManyOpenFilesHasNoFileContext) {
  ScratchDir dir;
  write_file(dir.file("R.DAT"), std::string(300, 'r'));
  const Outcome o = run_in_process(dir, [&] {
    // The same file is opened on unit after unit until a limit is met. Which unit meets it is not
    // recorded, so the test fixes the report and not the limit.
    for (int unit = 0; unit < 100; ++unit) lake::open_record_file(unit, "R.DAT", 100);
  });
  EXPECT_EQ(o.status, 4);
  // The compared start goes straight from the message to the source line, which proves that no
  // FILE or UNIT part stands between them.
  EXPECT_EQ(o.err.rfind("\r\nToo many open files\r\n in TEST line ", 0), 0u) << o.err;
}

}  // namespace

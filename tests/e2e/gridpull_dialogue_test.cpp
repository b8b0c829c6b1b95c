// GRIDPULL's dialogue and the frame of its run, end to end: the real binary
// in a scratch directory, answers piped in, exact screen and file bytes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "e2e/gridpull_screen.h"
#include "e2e/programs.h"
#include "support/run_binary.h"
#include "support/spawn.h"
#include "tools/lakebase_writer.h"

namespace {

using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::write_file;
using testing_support::gridpull;
using testing_support::kEndPrompt;
using testing_support::kFinished;
using testing_support::kKindMenu;
using testing_support::kLakeMenu;
using testing_support::kStartPrompt;

// The closing x follows two blanks, so a title that is trimmed or cut short no longer matches in
// the extract file.
const std::string kTitle = "Sample lake title, 30 chars  x";  // 30 characters


// A data base of one 256-byte record: enough for a run without data kinds.
std::string one_record_base() {
  lakefile::LakeBase b;
  b.record_length = 256;
  b.point_count = 2;
  b.title = kTitle;
  b.records = 1;
  return lakefile::build_lakebase(b);
}

// A complete small data base: every data kind can run on it.
std::string full_base() {
  lakefile::LakeBase b;
  // A record is 48 bytes of head and one byte per code, so 52 leaves the four codes that each day
  // below supplies. Changing one means changing the other.
  b.record_length = 52;  // code count 4
  b.point_count = 2;
  b.image_rows = 1;
  b.image_columns = 2;
  b.start_row = 200;
  b.start_column = 250;
  b.end_row = 200;
  b.end_column = 252;
  b.title = kTitle;
  // One entry for each of the two gridpoints of point_count, here and in depths.
  b.pixel_index = {1, 2};
  b.depths = {10, 20};
  b.bathymetry = {15.0f, 5.0f, 10.0f, 20.0f, 1.0f, 0.0f};
  // All 365 days carry the same head and codes, so a run over any span of months finds its
  // records.
  for (int d = 0; d < 365; ++d) {
    lakefile::DailyImage day;
    day.head = {5.0f, 1.0f, 4.0f, 6.0f, 10.0f, 0.0f};
    day.codes = {0, 5, 60, 11};
    b.days.push_back(day);
  }
  std::string bytes = lakefile::build_lakebase(b);
  // GRIDPULL fails at record 0 when the file holds fewer than 256 bytes, as
  // DataBaseShorterThan256BytesFailsAtRecordZero checks; this keeps the base at or above that
  // limit.
  if (bytes.size() < 256) bytes.resize(256, '\0');
  return bytes;
}

TEST(GridpullRun, NoDataKindWritesTheTitleLineOnly) {
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), one_record_base());
  // The first line chooses Superior and the empty second line chooses no data kind. That is an
  // accepted answer, and it also skips the two month questions.
  const RunResult r = gridpull(dir, "1\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "Data for " + kTitle + "\r\n");
  // Each menu ends without a line break, and the answer is followed by a bare return. Comparing
  // the whole screen also proves that no month question and no progress line appeared.
  EXPECT_EQ(r.out, kLakeMenu + "\r" + kKindMenu + "\r" + kFinished);
}

TEST(GridpullRun, LakeAnswersNameTheirFiles) {
  // In the order of the lake menu, whose numbers begin at 1: lake 3 takes codes[2], HUR.
  const char* codes[] = {"SUP", "MIC", "HUR", "ERI", "ONT"};
  for (int lake = 1; lake <= 5; ++lake) {
    // A new directory for each lake, so that an extract left by the lake before cannot satisfy the
    // check.
    ScratchDir dir;
    write_file(dir.file(std::string("LAKEBASE.") + codes[lake - 1]), one_record_base());
    const RunResult r = gridpull(dir, std::to_string(lake) + "\n\n");
    EXPECT_EQ(r.status, 0) << lake;
    EXPECT_EQ(read_file(dir.file(std::string("DATAOUT.") + codes[lake - 1])), "Data for " + kTitle + "\r\n");
  }
}

TEST(GridpullRun, TitleBytesAreWrittenAsStored) {
  ScratchDir dir;
  std::string base = one_record_base();
  // The title fills bytes 86 to 115 of the base, 30 in all. The two bytes changed here are its
  // first and its last, title[0] and title[29] in the expected text.
  base[86] = '\t';
  base[115] = '\x01';
  write_file(dir.file("LAKEBASE.SUP"), base);
  ASSERT_EQ(gridpull(dir, "1\n\n").status, 0);
  std::string title = kTitle;
  title[0] = '\t';
  title[29] = '\x01';
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "Data for " + title + "\r\n");
}

TEST(GridpullRun, DataBaseNameMatchesWithoutRegardToCase) {
  ScratchDir dir;
  // The name is in small letters on the disk; the extract file still gets its name in capitals.
  write_file(dir.file("lakebase.sup"), one_record_base());
  EXPECT_EQ(gridpull(dir, "1\n\n").status, 0);
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "Data for " + kTitle + "\r\n");
}

TEST(GridpullRun, ExistingExtractFileIsReplaced) {
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), one_record_base());
  // The new extract is 9 + 30 + 2 = 41 bytes, far less than 5000, so any z left at the end would
  // show that the old file was overwritten without being emptied.
  write_file(dir.file("DATAOUT.SUP"), std::string(5000, 'z'));
  ASSERT_EQ(gridpull(dir, "1\n\n").status, 0);
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "Data for " + kTitle + "\r\n");
}

TEST(GridpullRun, MissingDataBaseIsFatalAndLeavesTheExtractFile) {
  ScratchDir dir;
  write_file(dir.file("DATAOUT.SUP"), "old contents\r\n");
  // The dialogue runs to its end before the data base is looked for, so both menus are on the
  // screen. The old extract survives because the data base is opened before the extract file is
  // touched.
  const RunResult r = gridpull(dir, "1\n\n");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, kLakeMenu + "\r" + kKindMenu + "\r");
  EXPECT_EQ(r.err.substr(0, 2), "\r\n");
  EXPECT_NE(r.err.find("FILE=LAKEBASE.SUP"), std::string::npos) << r.err;
  // The reports name the data base as unit 11 and the extract file as unit 12.
  EXPECT_NE(r.err.find("UNIT=11"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("GRIDPULL"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - 2), "\r\n");
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "old contents\r\n");
}

TEST(GridpullRun, DataBaseShorterThan256BytesFailsAtRecordZero) {
  ScratchDir dir;
  // One byte below the limit. The run stops before it creates the extract file, unlike the case of
  // the wrong record length below, which leaves an empty one.
  write_file(dir.file("LAKEBASE.SUP"), one_record_base().substr(0, 255));
  const RunResult r = gridpull(dir, "1\n\n");
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("FILE=LAKEBASE.SUP"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("RECORD=0"), std::string::npos) << r.err;
  EXPECT_FALSE(testing_support::file_exists(dir.file("DATAOUT.SUP")));
}

TEST(GridpullRun, RecordLengthBeyondTheFileLeavesAnEmptyExtractFile) {
  ScratchDir dir;
  std::string base = one_record_base();
  // The record length is stored low byte first: 0x2c is 44 and 0x01 counts 256, together 300. The
  // file keeps its 256 bytes, so the check of its size still passes and the failure comes at a
  // later read, after the extract file has been created.
  base[0] = static_cast<char>(0x2c);  // 300: the file holds no whole record of it
  base[1] = static_cast<char>(0x01);
  write_file(dir.file("LAKEBASE.SUP"), base);
  const RunResult r = gridpull(dir, "1\n\n");
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("FILE=LAKEBASE.SUP"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "");
}

TEST(GridpullRun, ReadOnlyExtractFileCannotBeReplaced) {
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), one_record_base());
  write_file(dir.file("DATAOUT.SUP"), "keep me\r\n");
  // Must succeed before the run: with a writable file GRIDPULL would replace the contents, as
  // ExistingExtractFileIsReplaced shows, and the checks below would test nothing.
  ASSERT_EQ(::chmod(dir.file("DATAOUT.SUP").c_str(), 0444), 0);
  const RunResult r = gridpull(dir, "1\n\n");
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("FILE=DATAOUT.SUP"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("UNIT=12"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "keep me\r\n");
}

TEST(GridpullRun, EndOfInputAtTheStartMonthIsFatalAtRecordThree) {
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), full_base());
  // The input ends in three ways: the pipe simply runs out, or the byte 0x1a arrives, with or
  // without a line end after it. All must give the same report. The lake and the kinds were
  // answers one and two, so the read that fails is record 3.
  for (const std::string input : {"1\n3\n", "1\n3\n\x1a\n", "1\n3\n\x1a"}) {
    const RunResult r = gridpull(dir, input);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, kLakeMenu + "\r" + kKindMenu + "\r" + kStartPrompt + "\r");
    EXPECT_NE(r.err.find("FILE=STDIN"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("UNIT=*"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("RECORD=3"), std::string::npos) << r.err;
    EXPECT_FALSE(testing_support::file_exists(dir.file("DATAOUT.SUP")));
  }
}

TEST(GridpullRun, EndOfInputAtEachMenuIsFatal) {
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), full_base());
  // The inputs run out at the lake menu, at the kind menu and at the end month. The start month
  // has its own test above.
  for (const std::string input : {"", "1\n", "1\n3\n6\n"}) {
    const RunResult r = gridpull(dir, input);
    EXPECT_EQ(r.status, 4) << input;
    EXPECT_NE(r.err.find("FILE=STDIN"), std::string::npos) << r.err;
    EXPECT_FALSE(testing_support::file_exists(dir.file("DATAOUT.SUP")));
  }
}

// Screens of the dialogue: wrong answers, the message and the menu again.
struct DialogueCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold nothing
  // but letters, digits and underscores.
  const char* name;
  std::string input;
  std::string screen_prefix;  // the screen up to the end of the dialogue
};
// GoogleTest finds this by argument type and prints the name in its messages; without it a failing
// case would be shown as raw bytes.
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class GridpullDialogue : public ::testing::TestWithParam<DialogueCase> {};

// The base has no daily records, so an input must finish with an answer that chooses neither
// temperature nor ice, or the run would go on to the month questions.
TEST_P(GridpullDialogue, Screen) {
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), one_record_base());
  const RunResult r = gridpull(dir, GetParam().input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().screen_prefix + "\r" + kFinished);
}

// The leading return is the one that follows any answer; a refused answer has the message right
// behind it, and the menu then brings its own line break.
const std::string kBadLake = "\rInvalid entry. Must be 1, 2, 3, 4, or 5.";
const std::string kBadKinds = "\r Invalid entry. Must be digits 1 to 4.";

// Six lake answers are refused before the 1, among them the empty line and " 1", whose first
// character is a blank. Of the kinds, 13 is refused although both digits are valid, because they
// stand side by side without a separator. Commas and blanks alone are accepted and choose nothing.
INSTANTIATE_TEST_SUITE_P(
    Answers, GridpullDialogue,
    ::testing::Values(
        DialogueCase{"LakeOnlyFirstCharacterCounts", "1abc\n\n", kLakeMenu + "\r" + kKindMenu},
        DialogueCase{"WrongLakeAnswers", "7\n\n 1\n0\n6\nS\n1\n,,  ,\n",
                     kLakeMenu + kBadLake + kLakeMenu + kBadLake + kLakeMenu + kBadLake + kLakeMenu + kBadLake +
                         kLakeMenu + kBadLake + kLakeMenu + kBadLake + kLakeMenu + "\r" + kKindMenu},
        DialogueCase{"RefusedKinds", "1\n13\n5\n1,5\n1;3\nx,Q\n        34\n\n",
                     kLakeMenu + "\r" + kKindMenu + kBadKinds + kKindMenu + kBadKinds + kKindMenu + kBadKinds +
                         kKindMenu + kBadKinds + kKindMenu + kBadKinds + kKindMenu + kBadKinds + kKindMenu},
        DialogueCase{"NineBlanksThenXSetsNoFlag", "1\n         x\n", kLakeMenu + "\r" + kKindMenu}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(GridpullDialogueQuit, QuitAnswersEndWithStatusZeroAndTouchNoFile) {
  // The first letter decides, in either case. There is no data base in the directory, which would
  // end a run with status 4, so status 0 shows that quitting comes before any file is opened.
  for (const std::string input : {"q\n", "Q\n", "Quit\n", "quit\n"}) {
    ScratchDir dir;
    write_file(dir.file("DATAOUT.SUP"), "old\r\n");
    const RunResult r = gridpull(dir, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kLakeMenu + "\r");
    EXPECT_EQ(read_file(dir.file("DATAOUT.SUP")), "old\r\n");
    EXPECT_EQ(dir.entries().size(), 1u);
  }
  // At the kind menu a Q counts behind a valid digit as well, and what follows it is ignored. The
  // answer "x,Q" in the dialogue cases is refused instead, because the x comes first.
  for (const std::string input : {"1\n1,Q\n", "1\nQ5\n", "2\nq\n"}) {
    ScratchDir dir;
    const RunResult r = gridpull(dir, input);
    EXPECT_EQ(r.status, 0) << input;
    EXPECT_EQ(r.out, kLakeMenu + "\r" + kKindMenu + "\r");
    EXPECT_TRUE(dir.entries().empty());
  }
}

TEST(GridpullDialogueMonths, WrongMonthsAskTheSameQuestionAgain) {
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), full_base());
  // Start: 0, 13, -1, empty, a letter; end: 6 after 7, then 13; then 7.
  const RunResult r = gridpull(dir, "1\n9,4\n4\n0\n13\n-1\n\nx\n7\n6\n13\n7\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bad_start = "\r Invalid start month.  Must be integer 1-12.";
  std::string expected = kLakeMenu + "\r" + kKindMenu + kBadKinds + kKindMenu + "\r" + kStartPrompt;
  // Five refused start months, each adding the message and the question, without the menus.
  for (int i = 0; i < 5; ++i) expected += bad_start + "\r\n" + kStartPrompt;
  // The two refusals have different texts: 6 is a valid month but lies before 7, while 13 is after
  // 7 but no month. The last answer, 7, equals the start month and is accepted.
  expected += "\r" + kEndPrompt + "\r Invalid end month.  Must be >= start month.\r\n" + kEndPrompt +
              "\r Invalid end month.  Must be integer 1-12.\r\n" + kEndPrompt;
  // Compares the beginning only, since the progress lines of the extraction follow.
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
}

// Which data kinds an accepted answer chooses shows in the extract file.
struct KindsCase {
  std::string answer;
  // The expected choices, in the order of the menu's numbers 1 to 4.
  bool locations, bathymetry, water, ice;
};

TEST(GridpullDialogueKinds, AcceptedAnswersSetTheirFlags) {
  // The position of a digit matters: in "1, 2, 3, 4" the 4 is the tenth character and chooses the
  // ice, while in "1 , 2 , 3 , 4" it is the thirteenth and is passed over without a refusal.
  const KindsCase cases[] = {
      {"3", false, false, true, false},     {"1,3", true, false, true, false}, {"3,1", true, false, true, false},
      {"1,,3", true, false, true, false},   {"1 3", true, false, true, false}, {"1,1", true, false, false, false},
      {"1, 2, 3, 4", true, true, true, true}, {"1 , 2 , 3 , 4", true, true, true, false},
      {"         4", false, false, false, true}, {"2", false, true, false, false},
  };
  for (const KindsCase& c : cases) {
    ScratchDir dir;
    write_file(dir.file("LAKEBASE.SUP"), full_base());
    // The month questions come up just for temperature or ice, so the two extra answers are sent
    // in those cases alone.
    const bool months = c.water || c.ice;
    const RunResult r = gridpull(dir, "1\n" + c.answer + "\n" + (months ? "6\n6\n" : ""));
    ASSERT_EQ(r.status, 0) << c.answer << r.err;
    const std::string out = read_file(dir.file("DATAOUT.SUP"));
    auto has = [&](const char* s) { return out.find(s) != std::string::npos; };
    // Locations and bathymetry chosen together share one joint heading in place of their own two,
    // so each single heading is expected only when the other kind is absent.
    EXPECT_EQ(has("The following location data"), c.locations && !c.bathymetry) << c.answer;
    EXPECT_EQ(has("The following bathymetry data"), c.bathymetry && !c.locations) << c.answer;
    EXPECT_EQ(has("The following location and bathymetry data"), c.locations && c.bathymetry) << c.answer;
    EXPECT_EQ(has("The following water temp data"), c.water) << c.answer;
    EXPECT_EQ(has("The following ice cover data"), c.ice) << c.answer;
    EXPECT_EQ(r.out.find(kStartPrompt) != std::string::npos, months) << c.answer;
  }
}

TEST(GridpullDialogueMonths, DayCountShowsInTheLastProgressPercentages) {
  // With 6 to 6 the first progress line shows 3 percent (1 of 30 days).
  ScratchDir dir;
  write_file(dir.file("LAKEBASE.SUP"), full_base());
  const RunResult r = gridpull(dir, "1\n3\n6\n6\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\rNow extracting  Temperature Data for June" + std::string(10, ' ') + "3% \r"), std::string::npos);
}

// SIGINT while the dialogue waits for an answer: status 1, the end-of-run advance.
TEST(GridpullStop, AStopDuringTheDialogueEndsWithStatusOne) {
  ScratchDir dir;
  // The test keeps the write end open and sends nothing, so the program blocks at its first
  // question. Closing that end early would give it an end of input, which is status 4 and not the
  // stop tested here.
  int in[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  const std::string out_path = dir.file("screen.out");
  const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  const pid_t pid = testing_support::spawn(GRIDPULL_BIN, {}, dir.path(), in[0], out, 2);
  ASSERT_GT(pid, 0);
  ::close(in[0]);
  ::close(out);
  // Wait until the lake menu is on the screen.
  for (int i = 0; i < 500 && read_file(out_path).size() < kLakeMenu.size(); ++i) {
    // Polls for at most 500 times 10 ms, about five seconds. The signal must not go out before the
    // menu is there, or the comparison of the screen at the end would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  const int status = testing_support::wait_bounded(pid);
  ::close(in[1]);
  EXPECT_EQ(status, 1);
  // The prompt's no-advance mark is pending: nothing more is sent.
  EXPECT_EQ(read_file(out_path), kLakeMenu);
}

}  // namespace

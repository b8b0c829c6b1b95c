// The console, in-process: the exact bytes of the line discipline (advances,
// no-advance mark, after-read state, message lines, end-of-run advance) and
// the rules by which lines are read from standard input.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "common/run.h"
#include "common/layout_io.h"
#include "support/in_process.h"
#include "support/run_binary.h"

namespace {

using testing_support::ScratchDir;
using testing_support::in_test;

using Outcome = testing_support::InProcessResult;

// One run of the body with `input` as standard input; no file is touched.
Outcome run_console(const std::string& input, const std::function<void()>& body) {
  // Each run gets a directory of its own, so a test that makes several runs finds nothing left
  // over from the one before.
  ScratchDir dir;
  return testing_support::run_in_process(dir, body, input);
}

const lake::Layout kA1("(A1)");
const lake::Layout kA8("(A8)");
const lake::Layout kI4("(I4)");

void answer() {
  // The character is dropped: callers want only what a read does to the console's state. Each call
  // uses up one line of the run's input, so the input must hold a line for it, or the read meets
  // the end of input and ends the run.
  char a[1];
  lake::read(lake::kConsole, kA1, {std::span<char>(a)});
}

// ---- the advance of each control character ----------------------------------

struct AdvanceCase {
  const char* name;
  char control;
  // Sent before the line when no read came since the last output.
  std::string advance;
  // Sent instead when a read came just before the line.
  std::string after_read;
};

void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }

// "\r" and n line feeds, made in place: g++ 12's -Wrestrict misfires on
// "\r" + std::string(n, '\n') in an optimised build.
std::string cr_and_line_feeds(std::size_t n) {
  // One character more than n, because the first is then turned into the CR: n = 10 gives 11
  // bytes, a CR and ten line feeds.
  std::string s(n + 1, '\n');
  s[0] = '\r';
  return s;
}

class Advance : public ::testing::TestWithParam<AdvanceCase> {};

// Builds a layout whose first character is the control under test and writes it in three separate
// runs: as the first output, after a read, and after a line left open by $. The CR LF that closes
// each expected text is the advance sent at the end of the run, not part of the line.
TEST_P(Advance, FreshAfterReadAndAfterDollar) {
  const AdvanceCase& c = GetParam();
  const std::string notation = std::string("'") + c.control + "abc'";
  const lake::Layout line(notation);
  // The first blank is this line's own control character, so only the x shows, and $ leaves the
  // line open for what follows.
  static const lake::Layout kPrompt("' x', $");

  EXPECT_EQ(run_console("", [&] { lake::write(lake::kConsole, line); }).out, c.advance + "abc\r\n");
  EXPECT_EQ(run_console("\n", [&] {
              answer();
              lake::write(lake::kConsole, line);
            }).out,
            c.after_read + "abc\r\n");
  // A pending no-advance mark: no advance, the control character is shown.
  EXPECT_EQ(run_console("", [&] {
              lake::write(lake::kConsole, kPrompt);
              // With the mark pending, the control character is plain text: for 0 the screen is
              // x0abc, with no line feed between.
              lake::write(lake::kConsole, line);
            }).out,
            std::string("\r\nx") + c.control + "abc\r\n");
}

// Blank gives CR and one line feed, 0 gives two, and 2, 3 and 9 give one more than their value:
// three, four and ten. 1 adds a form feed after its line feed. After a read each of these has one
// line feed less, since the Enter that ended the answer has already moved a terminal down. Plus
// has none to lose, and & gains a CR. A character without a meaning of its own, such as x, acts as
// a blank.
INSTANTIATE_TEST_SUITE_P(Console, Advance,
                         ::testing::Values(AdvanceCase{"Blank", ' ', "\r\n", "\r"},
                                           AdvanceCase{"Zero", '0', "\r\n\n", "\r\n"},
                                           AdvanceCase{"One", '1', "\r\n\f", "\r\f"},
                                           AdvanceCase{"Plus", '+', "\r", "\r"},
                                           AdvanceCase{"Two", '2', "\r\n\n\n", "\r\n\n"},
                                           AdvanceCase{"Three", '3', "\r\n\n\n\n", "\r\n\n\n"},
                                           AdvanceCase{"Nine", '9', cr_and_line_feeds(10), cr_and_line_feeds(9)},
                                           AdvanceCase{"Ampersand", '&', "", "\r"},
                                           AdvanceCase{"OtherCharacter", 'x', "\r\n", "\r"}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// ---- screens made of several lines ---------------------------------------------

const lake::Layout kLakeMenu(
    "' Which lake do you wish to process?', /, ' (1)Superior (2)Michigan (3)Huron', "
    "' (4)Erie (5)Ontario  (Q)Quit', /, ' Enter the number [1-5,Q]: ', $");
// Each slash in the layout starts a line with its own control character, so the leading blank of
// all three lines turns into CR LF. The blank before (4) is in the middle of a line and is shown.
// Nothing follows the prompt, because $ also holds back the advance at the end of the run.
const std::string kLakeScreen =
    "\r\nWhich lake do you wish to process?\r\n(1)Superior (2)Michigan (3)Huron (4)Erie (5)Ontario  (Q)Quit"
    "\r\nEnter the number [1-5,Q]: ";
const lake::Layout kKindFirstLine("' Which data do you wish to extract from the data base?'");
// The A1 field takes a CR from the caller, which puts the cursor back at the start of the line
// while $ keeps the line open.
const lake::Layout kProgress("' Now extracting', I3, '% ', A1, $");
// One slash separates two lines, both empty: two advances, and a third CR LF from the end of the
// run.
const lake::Layout kTwoEmptyLines("(/)");
const lake::Layout kPlain("' plain'");
const lake::Layout kPrompt("' Prompt: ', $");

struct ScreenCase {
  const char* name;
  std::string input;
  std::function<void()> body;
  std::string screen;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class Screen : public ::testing::TestWithParam<ScreenCase> {};

// Compares the whole of standard output, so a missing or extra CR counts as much as a wrong word.
// Standard error must stay empty, which shows that no run ended in a fatal report.
TEST_P(Screen, Bytes) {
  const Outcome o = run_console(GetParam().input, GetParam().body);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, GetParam().screen);
  EXPECT_EQ(o.err, "");
}

// The first call after a read gets the CR advance and its blank is used up as control. The next
// calls find the mark pending, so their blank is shown: a CR from the value, then " Now extracting
// 7% ".
void progress(std::int32_t percent) { lake::write(lake::kConsole, kProgress, {percent, "\r"}); }

// Written as a message, which has no control character of its own in the text, so the leading
// blank is shown.
const std::string kFinished = " Finished!" + std::string(40, ' ');
// Different letters show where a line was broken. The lengths lie around the width: 40 + 40 = 80
// stays on one line, 50 + 40 = 90 is broken between the pieces, and a piece of 100 is written
// whole. In 30, 50, 30, 50 the count starts again after the break, so the second pair fits too.
const std::string a50(50, 'a'), b40(40, 'b'), c40(40, 'c'), d100(100, 'd'), e30(30, 'e');

INSTANTIATE_TEST_SUITE_P(
    Console, Screen,
    ::testing::Values(
        ScreenCase{"LakeMenuWaitsAfterItsPrompt", "", [] { lake::write(lake::kConsole, kLakeMenu); }, kLakeScreen},
        ScreenCase{"WrongAnswerMessageAndMenuAgain", "7\n",
                   [] {
                     lake::write(lake::kConsole, kLakeMenu);
                     answer();
                     // The message comes right after the read and gets a CR alone. That uses up
                     // the after-read state, so the menu behind it starts with the full CR LF
                     // again.
                     lake::message(lake::kConsole, {"Invalid entry. Must be 1, 2, 3, 4, or 5."});
                     lake::write(lake::kConsole, kLakeMenu);
                   },
                   kLakeScreen + "\rInvalid entry. Must be 1, 2, 3, 4, or 5." + kLakeScreen},
        ScreenCase{"EmptyMessageAfterAnAnswer", "1\n",
                   [] {
                     lake::write(lake::kConsole, kLakeMenu);
                     answer();
                     // An empty message is still a line: it sends the CR due after the read, and
                     // the next layout then advances with CR LF.
                     lake::message(lake::kConsole, {});
                     lake::write(lake::kConsole, kKindFirstLine);
                   },
                   kLakeScreen + "\r\r\nWhich data do you wish to extract from the data base?\r\n"},
        ScreenCase{"MessageShowsItsOwnBlank", "5\n",
                   [] {
                     lake::write(lake::kConsole, kPrompt);
                     answer();
                     lake::message(lake::kConsole, {" Invalid entry. Must be digits 1 to 4."});
                   },
                   "\r\nPrompt: \r Invalid entry. Must be digits 1 to 4.\r\n"},
        ScreenCase{"ProgressLinesOverwriteEachOther", "6\n",
                   [] {
                     lake::write(lake::kConsole, kPrompt);
                     answer();
                     progress(3);
                     progress(7);
                     progress(100);
                     // The mark of the last progress line is pending, so this empty message sends
                     // no advance, only the blank that stands for its control character. It also
                     // ends the open line, which is why the next message starts with CR LF.
                     lake::message(lake::kConsole, {});
                     lake::message(lake::kConsole, {kFinished});
                   },
                   "\r\nPrompt: \rNow extracting  3% \r Now extracting  7% \r Now extracting100% \r \r\n" +
                       kFinished + "\r\n"},
        ScreenCase{"QuitAnswerEndsWithReturnAlone", "q\n",
                   [] {
                     lake::write(lake::kConsole, kLakeMenu);
                     answer();
                     // Ending the run by this call gives the same end advance as returning from
                     // the body: after a read, a CR alone.
                     lake::normal_end();
                   },
                   kLakeScreen + "\r"},
        ScreenCase{"OptionMessagesOfDepthnorm", "",
                   [] {
                     lake::message(lake::kConsole, {"Error in option chosen :"});
                     // The pieces are joined with nothing between them, so the first must carry
                     // the blank before "name". Together they have 60 characters and are not
                     // broken.
                     lake::message(lake::kConsole, {"There can only be one space separating lake ", "name and option."});
                     lake::message(lake::kConsole, {"It must be in correct form. Option is NOT ", "case sensitive."});
                     lake::message(lake::kConsole, {"(eg: JAN, feb, MaR, ..., deC -or- 1, 2, ..., 12)"});
                   },
                   "\r\nError in option chosen :\r\nThere can only be one space separating lake name and option."
                   "\r\nIt must be in correct form. Option is NOT case sensitive."
                   "\r\n(eg: JAN, feb, MaR, ..., deC -or- 1, 2, ..., 12)\r\n"},
        ScreenCase{"OptionMessageAfterTheLakePrompt", "sup\n",
                   [] {
                     lake::write(lake::kConsole, kPrompt);
                     answer();
                     lake::message(lake::kConsole, {"Error in option chosen :"});
                   },
                   "\r\nPrompt: \rError in option chosen :\r\n"},
        ScreenCase{"ReadsAloneWriteNothing", "x\ny\n",
                   [] {
                     // With no line written there is nothing to finish, so the end of the run
                     // sends no advance, even after reads.
                     answer();
                     answer();
                   },
                   ""},
        ScreenCase{"FiftyAndFortyWrap", "", [] { lake::message(lake::kConsole, {a50, b40}); },
                   "\r\n" + a50 + "\r\n" + b40 + "\r\n"},
        ScreenCase{"FortyAndFortyFit", "", [] { lake::message(lake::kConsole, {b40, c40}); },
                   "\r\n" + b40 + c40 + "\r\n"},
        ScreenCase{"HundredIsWrittenWhole", "", [] { lake::message(lake::kConsole, {d100, e30}); },
                   "\r\n" + d100 + "\r\n" + e30 + "\r\n"},
        ScreenCase{"WrapCountsFromTheNewLine", "", [] { lake::message(lake::kConsole, {e30, a50, e30, a50}); },
                   "\r\n" + e30 + a50 + "\r\n" + e30 + a50 + "\r\n"},
        ScreenCase{"MessageAfterDollarContinuesTheLine", "",
                   [] {
                     lake::write(lake::kConsole, kPrompt);
                     // The message's implied control blank is shown on the open line, which gives
                     // two blanks between the colon and abc.
                     lake::message(lake::kConsole, {"abc"});
                   },
                   "\r\nPrompt:  abc\r\n"},
        ScreenCase{"EmptyMessageAlone", "", [] { lake::message(lake::kConsole, {}); }, "\r\n\r\n"},
        ScreenCase{"NoEndAdvanceAfterDollar", "", [] { lake::write(lake::kConsole, kPrompt); }, "\r\nPrompt: "},
        ScreenCase{"PendingDollarForgottenAfterARead", "a\n",
                   [] {
                     lake::write(lake::kConsole, kPrompt);
                     answer();
                     // The read has cleared the mark, so the blank of this layout is a control
                     // character again and is not shown.
                     lake::write(lake::kConsole, kPlain);
                   },
                   "\r\nPrompt: \rplain\r\n"},
        ScreenCase{"SlashAloneWritesTwoEmptyLines", "", [] { lake::write(lake::kConsole, kTwoEmptyLines); },
                   "\r\n\r\n\r\n"},
        ScreenCase{"EndAdvanceAfterReadWithoutDollar", "a\n",
                   [] {
                     lake::write(lake::kConsole, kPlain);
                     // A read as the last action makes the end advance a CR alone, also when the
                     // line before it had no $.
                     answer();
                   },
                   "\r\nplain\r"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(Console, FatalErrorSendsTheEndAdvanceBeforeTheReport) {
  int line = 0;
  const Outcome o = run_console("", [&] {
    lake::write(lake::kConsole, kPlain);
    // The assignment and the call share a source line because the report names the line of the
    // call. It must come first, as nothing after the call runs.
    line = __LINE__; lake::fatal(lake::ErrorKind::Subscript);
  });
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.out, "\r\nplain\r\n");
  EXPECT_EQ(o.err, "\r\nSubscript out of range" + in_test(line));
}

// ---- reading standard input -------------------------------------------------

struct InputCase {
  const char* name;
  std::string input;
  // Each entry may have at most 8 characters, the width of the field that reads it.
  std::vector<std::string> lines;  // read by (A8), then the end of input
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class Input : public ::testing::TestWithParam<InputCase> {};

// Reads until the input is used up, then compares the lines collected and the report that ended
// the run.
TEST_P(Input, LinesThenEndOfInput) {
  const InputCase& c = GetParam();
  std::vector<std::string> got;
  int line = 0;
  const Outcome o = run_console(c.input, [&] {
    // The loop has no exit of its own: the read that finds no more input ends the run, and the
    // lines already in got stay for the checks.
    for (;;) {
      char text[8];
      line = __LINE__; lake::read(lake::kConsole, kA8, {std::span<char>(text)});
      // The length is given because the field fills all 8 characters and leaves no room for a
      // terminating null.
      got.emplace_back(text, 8);
    }
  });
  EXPECT_EQ(o.status, 4);
  std::vector<std::string> padded;
  // The field pads short lines with blanks. The subtraction is unsigned, so an entry longer than 8
  // would ask for a huge number of blanks.
  for (std::string l : c.lines) padded.push_back(l.append(8 - l.size(), ' '));
  EXPECT_EQ(got, padded);
  EXPECT_EQ(o.out, "");
  // The failing read counts as a record: after two good lines the report says RECORD=3, and with
  // no input at all RECORD=1.
  EXPECT_EQ(o.err, "\r\nEnd of file encountered, FILE=STDIN, UNIT=*, RECORD=" + std::to_string(c.lines.size() + 1) +
                       ", COLUMN=0" + in_test(line));
}

// A line feed ends a line and takes one CR directly before it along: ab CR CR LF leaves ab CR. A
// CR anywhere else is data, also at the very end. Ctrl-Z as the first character of a line is the
// end of input, whatever follows; later in a line it cuts off the rest, so cd is dropped and ef
// comes next. The literal is split there because c and d would be read as hex digits of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Console, Input,
    ::testing::Values(InputCase{"NoInputAtAll", "", {}}, InputCase{"LfEndsALine", "ab\ncd\n", {"ab", "cd"}},
                      InputCase{"CrBeforeLfBelongsToTheEnd", "ab\r\ncd\r\n", {"ab", "cd"}},
                      InputCase{"LastLineWithoutLf", "ab\ncd", {"ab", "cd"}},
                      InputCase{"CtrlZFirstIsTheEnd", "\x1a\nab\n", {}},
                      InputCase{"CtrlZAtTheThirdQuestion", "1\n3\n\x1a\n6\n", {"1", "3"}},
                      InputCase{"CtrlZWithoutLf", "1\n\x1a", {"1"}},
                      InputCase{"CtrlZMidLineEndsIt", "ab\x1a" "cd\nef\n", {"ab", "ef"}},
                      InputCase{"CrAloneIsData", "a\rb\n", {"a\rb"}},
                      InputCase{"CrAtTheVeryEnd", "ab\r", {"ab\r"}},
                      InputCase{"CrBeforeCrLf", "ab\r\r\n", {"ab\r"}},
                      InputCase{"EmptyLines", "\n\r\n\n", {"", "", ""}},
                      InputCase{"VeryLongLine", std::string(100000, 'v') + "\ny\n", {"vvvvvvvv", "y"}}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

// A read takes a whole line, however little its field needs: abc is dropped, and the second read
// gives 2, not a.
TEST(Console, ALineIsNeverSharedBetweenReads) {
  std::string got;
  const Outcome o = run_console("1abc\n2\n", [&] {
    char a[1];
    lake::read(lake::kConsole, kA1, {std::span<char>(a)});
    got += a[0];
    lake::read(lake::kConsole, kA1, {std::span<char>(a)});
    got += a[0];
  });
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(got, "12");
}

TEST(Console, BadFieldTakesTheBranchOrEndsTheRun) {
  std::vector<int> got;
  std::vector<bool> ok;
  int line = 0;
  const Outcome o = run_console("ab\n12\nx\n", [&] {
    // Not a value in the input, so finding it again after the bad field shows that the variable
    // was left alone.
    std::int16_t month = -1;
    ok.push_back(lake::read(lake::kConsole, kI4, {month}, lake::OnBadField::Branch));
    got.push_back(month);
    ok.push_back(lake::read(lake::kConsole, kI4, {month}, lake::OnBadField::Branch));
    got.push_back(month);
    // Without the branch the same kind of bad field is fatal. The report says RECORD=3, so the
    // line that took the branch was counted too.
    line = __LINE__; lake::read(lake::kConsole, kI4, {month});
  });
  EXPECT_EQ(ok, (std::vector<bool>{false, true}));
  EXPECT_EQ(got, (std::vector<int>{-1, 12}));
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.err, "\r\nInvalid character in numeric field, FILE=STDIN, UNIT=*, RECORD=3, COLUMN=0" + in_test(line));
}

}  // namespace

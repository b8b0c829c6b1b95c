// The ends of a run: the fatal-error report (its wrapping at 80 columns and
// the routine chain, innermost first), the exit statuses, and runs made one
// after another in one process.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <set>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/checked.h"
#include "common/fatal.h"
#include "common/run.h"
#include "common/layout_io.h"
#include "common/fatal_report.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "support/in_process.h"
#include "support/run_binary.h"

namespace {

using testing_support::ScratchDir;

using Outcome = testing_support::InProcessResult;

// The program name given here is the outermost routine of the chain: a body run as GRIDPULL that
// fails by itself reports " in GRIDPULL line ...".
Outcome run_in(const ScratchDir& dir, const char* program, const std::function<void()>& body,
               const std::string& input = "") {
  return testing_support::run_in_process(dir, body, input, program);
}

// ---- the report's wrapping ----------------------------------------------------

struct WrapCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  std::string message;
  // When false, make_report gets a null unit, and the file, console, unit and record values of the
  // case play no part.
  bool with_unit;
  std::string file;  // "" : a file without a name
  // The unit is then shown as "*" in place of its number.
  bool console;
  int unit;
  // Decides RECORD and COLUMN together: without it the unit part of the report ends after UNIT.
  bool with_record;
  std::int64_t record;
  // Innermost routine first. The first entry is printed with "in", the later ones with "called
  // from"; an empty chain prints no line.
  std::vector<lake::detail::RoutineEntry> chain;
  std::string report;
};

// GoogleTest finds this by the argument's type and prints the case's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class ReportWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ReportWrap, Bytes) {
  const WrapCase& c = GetParam();
  lake::detail::UnitReport unit;
  unit.set_name(c.file);
  unit.console = c.console;
  unit.number = c.unit;
  unit.record_part = c.with_record ? lake::detail::RecordPart::Shown : lake::detail::RecordPart::Omitted;
  unit.record = c.record;
  // Fixed for all cases, which is why every expected RECORD is followed by COLUMN=0.
  unit.column = 0;
  lake::detail::ReportText text;
  // The kind stays EndOfFile whatever the message says. It shows only when the message is empty,
  // as the 11 of "Run-time error 11".
  lake::detail::make_report(text, lake::ErrorKind::EndOfFile, c.message, c.with_unit ? &unit : nullptr, c.chain);
  EXPECT_EQ(std::string(text.chars.data(), text.size), c.report);
}

const std::vector<lake::detail::RoutineEntry> kMain = {{"GRIDPULL", 310, "run.cpp"}};
std::string repeat(const std::string& s, int n) {
  std::string r;
  while (n-- > 0) r += s;
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Report, ReportWrap,
    ::testing::Values(
        WrapCase{"SeventyCharacterMessage", std::string(70, 'M'), true, "LAKEBASE.SUP", false, 11, false, 0, kMain,
                 "\r\n" + std::string(70, 'M') + ", FILE=\r\nLAKEBASE.SUP, UNIT=11\r\n in GRIDPULL line 310 of run.cpp\r\n"},
        WrapCase{"NumberFromColumn74MovesOn", std::string(60, 'a'), true, "F", false, 12345, true, 3, {},
                 "\r\n" + std::string(60, 'a') + ", FILE=F, UNIT=\r\n12345, RECORD=3, COLUMN=0\r\n"},
        WrapCase{"NumberAtColumn73Stays", std::string(58, 'a'), true, "F", false, 12345, true, 3, {},
                 "\r\n" + std::string(58, 'a') + ", FILE=F, UNIT=12345\r\n, RECORD=3, COLUMN=0\r\n"},
        WrapCase{"BlankBeginsTheNewLine", std::string(78, 'b'), true, "F", false, 1, false, 0, {},
                 "\r\n" + std::string(78, 'b') + ",\r\n FILE=F, UNIT=1\r\n"},
        WrapCase{"WordReachingColumn80Moves", repeat("word ", 15) + "abcde", false, "", false, 0, false, 0, {},
                 "\r\n" + repeat("word ", 15) + "\r\nabcde\r\n"},
        WrapCase{"WordEndingAtColumn79Stays", repeat("word ", 15) + "abcd", false, "", false, 0, false, 0, {},
                 "\r\n" + repeat("word ", 15) + "abcd\r\n"},
        WrapCase{"LongWordIsCutAt80", std::string(100, 'y'), false, "", false, 0, false, 0, {},
                 "\r\n" + std::string(80, 'y') + "\r\n" + std::string(20, 'y') + "\r\n"},
        WrapCase{"ConsoleInput", "End of file encountered", true, "STDIN", true, 0, true, 3, kMain,
                 "\r\nEnd of file encountered, FILE=STDIN, UNIT=*, RECORD=3, COLUMN=0\r\n in GRIDPULL line 310 of run.cpp\r\n"},
        WrapCase{"RecordShownModulo65536", "Read error", true, "BIG.DAT", false, 1, true, 65538, {},
                 "\r\nRead error, FILE=BIG.DAT, UNIT=1, RECORD=2, COLUMN=0\r\n"},
        WrapCase{"FileWithoutAName", "Write error", true, "", false, 9, false, 0, {},
                 "\r\nWrite error, FILE=SCRATCH, UNIT=9\r\n"},
        WrapCase{"NoCatalogueNamesTheKindByNumber", "", false, "", false, 0, false, 0, {},
                 "\r\nRun-time error 11\r\n"},
        WrapCase{"ChainInnermostFirst", "Subscript out of range", false, "", false, 0, false, 0,
                 {{"WRITE_IT", 7, "profile_report.cpp"},
                  {"HEADER", 12, "profile_report.cpp"},
                  {"DEPTHNORM", 99, "run.cpp"}},
                 "\r\nSubscript out of range\r\n in WRITE_IT line 7 of profile_report.cpp\r\n called from HEADER line 12 of "
                 "profile_report.cpp\r\n called from DEPTHNORM line 99 of run.cpp\r\n"},
        WrapCase{"ChainWithoutAFileName", "Subscript out of range", false, "", false, 0, false, 0,
                 {{"CAPS", 5, ""}}, "\r\nSubscript out of range\r\n in CAPS line 5\r\n"},
        WrapCase{"LongFileNameMovesToTheNextLine", "Subscript out of range", false, "", false, 0, false, 0,
                 {{"OPTION_CHECK", 12345, std::string_view("a_file_name_long_enough_to_pass_column_eighty.cpp")}},
                 "\r\nSubscript out of range\r\n in OPTION_CHECK line 12345 of \r\n"
                 "a_file_name_long_enough_to_pass_column_eighty.cpp\r\n"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

// ---- the routine chain of a real run ------------------------------------------

int g_fail_line = 0;
// Each line of the chain names its file: a routine spans several.
const std::string kOfThisFile = " of fatal_report_test.cpp";

// The default argument is evaluated where the call is written, so the Routine entry receives the
// caller's line, not a line in here. Moving current() into the body would make the "called from"
// lines wrong.
void GETDAYMON(int index, std::source_location call = std::source_location::current()) {
  lake::Routine routine("GETDAYMON", call);
  // Subscripts run from 1 to 11: the tests below pass 1 and 11, which return, and 0 and 12, which
  // end the run.
  lake::Table1<int, 11> labels;
  // Both statements must stay on one line, because the report gives the line of the failing
  // subscript and the test compares it with g_fail_line.
  g_fail_line = __LINE__; labels(index) = 1;
}

void WRITE_IT(std::source_location call = std::source_location::current()) {
  lake::Routine routine("WRITE_IT", call);
  lake::replace_output_file(2, "ASC_PROF.SUP");
  // The file was only just replaced for output, so there is no record 1 to read and the run ends
  // here with a read error naming unit 2.
  lake::read_record(2, 1, {});
}

void HEADER(int& call_line, std::source_location call = std::source_location::current()) {
  lake::Routine routine("HEADER", call);
  // The line is stored before the call because WRITE_IT does not come back; it goes out through
  // the reference so the test can still see it after the run.
  call_line = __LINE__; WRITE_IT();
}

TEST(RoutineChain, SubroutineInsideTheMainRoutine) {
  ScratchDir dir;
  int call_line = 0;
  const Outcome o = run_in(dir, "GRIDPULL", [&] {
    GETDAYMON(11);  // returns: its frame is gone again
    call_line = __LINE__; GETDAYMON(12);
  });
  EXPECT_EQ(o.status, 4);
  // The innermost entry shows the line that failed, and each entry further out the line of the
  // call it was making.
  EXPECT_EQ(o.err, "\r\nSubscript out of range\r\n in GETDAYMON line " + std::to_string(g_fail_line) + kOfThisFile +
                       "\r\n called from GRIDPULL line " + std::to_string(call_line) + kOfThisFile + "\r\n");
}

TEST(RoutineChain, ErrorInTheMainRoutineAfterACall) {
  ScratchDir dir;
  int line = 0;
  const Outcome o = run_in(dir, "GRIDPULL", [&] {
    GETDAYMON(1);
    // The report must show this line and not that of the earlier GETDAYMON call, whose entry has
    // already left the chain.
    line = __LINE__; lake::fatal(lake::ErrorKind::IntDivZero);
  });
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.err, "\r\nInteger division by zero\r\n in GRIDPULL line " + std::to_string(line) + kOfThisFile + "\r\n");
}

TEST(RoutineChain, FileErrorTwoCallsDeep) {
  ScratchDir dir;
  int header_line = 0, main_line = 0;
  const Outcome o = run_in(dir, "DEPTHNORM", [&] {
    main_line = __LINE__; HEADER(header_line);
  });
  EXPECT_EQ(o.status, 4);
  // The failing statement's line comes from the common layer's caller: the read in WRITE_IT.
  const std::string head = "\r\nRead error, FILE=ASC_PROF.SUP, UNIT=2\r\n in WRITE_IT line ";
  // The line of the read inside WRITE_IT is not recorded, so the report is checked in two parts,
  // up to that number and after it.
  ASSERT_EQ(o.err.substr(0, head.size()), head) << o.err;
  EXPECT_NE(o.err.find("\r\n called from HEADER line " + std::to_string(header_line) + kOfThisFile +
                       "\r\n called from DEPTHNORM line " + std::to_string(main_line) + kOfThisFile + "\r\n"),
            std::string::npos)
      << o.err;
}

void recurse(int depth, std::source_location call = std::source_location::current()) {
  lake::Routine routine("CAPS", call);
  // Each level adds one more CAPS entry to the chain; recurse(200) asks for 201 of them, more than
  // the chain can take.
  if (depth > 0) recurse(depth - 1);
}

TEST(RoutineChain, TooDeepIsOutOfMemory) {
  ScratchDir dir;
  const Outcome o = run_in(dir, "DEPTHNORM", [] { recurse(200); });
  EXPECT_EQ(o.status, 4);
  // With position 0, rfind can match only at the start, so this is a prefix test. The failure
  // output is cut to 200 characters because the chain is long.
  EXPECT_EQ(o.err.rfind("\r\nNot enough memory\r\n in CAPS line ", 0), 0u) << o.err.substr(0, 200);
}

// ---- exit statuses and runs in one process ---------------------------------------

TEST(RunEnd, StatusesOfTheThreeEndsInProcess) {
  ScratchDir dir;
  bool after_end = false;
  const Outcome body_returns = run_in(dir, "GRIDPULL", [] {});
  const Outcome explicit_end = run_in(dir, "GRIDPULL", [&] {
    // Does not return to the body, so after_end must still be false when the run is over.
    lake::normal_end();
    after_end = true;
  });
  const Outcome fatal_end = run_in(dir, "GRIDPULL", [] { lake::fatal(lake::ErrorKind::FpOverflow); });
  EXPECT_EQ(body_returns.status, 0);
  EXPECT_EQ(body_returns.out + body_returns.err, "");
  EXPECT_EQ(explicit_end.status, 0);
  EXPECT_EQ(explicit_end.out + explicit_end.err, "");
  EXPECT_FALSE(after_end);
  EXPECT_EQ(fatal_end.status, 4);
  EXPECT_EQ(fatal_end.out, "");
  EXPECT_EQ(fatal_end.err.rfind("\r\nFloating-point overflow\r\n in GRIDPULL line ", 0), 0u) << fatal_end.err;
}

TEST(RunEnd, EachRunStartsAfresh) {
  ScratchDir dir;
  // The leading blank of each text is not shown: it acts as the carriage control that advances the
  // line, so ' plain' comes out as a line end and "plain". The $ holds back the line end after the
  // prompt, which leaves a mark pending when the first run stops. Being static, the layouts need
  // no capture in the lambdas.
  static const lake::Layout kPrompt("' Prompt: ', $");
  static const lake::Layout kPlain("' plain'");
  const Outcome first = run_in(dir, "GRIDPULL", [] {
    lake::write(lake::kConsole, kPrompt);
    lake::replace_output_file(12, "DATAOUT.SUP");
    GETDAYMON(0);
  });
  ASSERT_EQ(first.status, 4);
  EXPECT_EQ(first.out, "\r\nPrompt: ");
  // A run that ends by an exception it does not know (none of the
  // standard ones, which end it as a fault) leaves its units open.
  struct NotARunEnd {};
  EXPECT_THROW(run_in(dir, "GRIDPULL",
                      [] {
                        // Sixteen units, 20 to 35, are still open on DATAOUT.SUP when the
                        // exception leaves the run. The file exists because the first run created
                        // it, and the next run replaces it under unit 12, so none of these may
                        // carry over.
                        for (int unit = 20; unit < 36; ++unit) lake::open_existing(unit, "DATAOUT.SUP");
                        throw NotARunEnd{};
                      }),
               NotARunEnd);
  int line = 0;
  const Outcome second = run_in(dir, "DEPTHNORM", [&] {
    lake::write(lake::kConsole, kPlain);
    lake::replace_output_file(12, "DATAOUT.SUP");
    lake::message(12, {"again"});
    line = __LINE__; lake::fatal(lake::ErrorKind::Subscript);
  });
  EXPECT_EQ(second.status, 4);
  EXPECT_EQ(second.out, "\r\nplain\r\n");  // no mark pending from the first run
  EXPECT_EQ(second.err,
            "\r\nSubscript out of range\r\n in DEPTHNORM line " + std::to_string(line) + kOfThisFile + "\r\n");
  EXPECT_EQ(testing_support::read_file(dir.file("DATAOUT.SUP")), "again\r\n");
}

// A check of the program's own that fails (a standard exception) ends the
// run as a fatal error does: the lines written are in the file, the screen
// gets its advance, the report says it is an internal fault, status 4.
TEST(RunEnd, AFailedInternalCheckEndsAsAFatalError) {
  struct FaultCase {
    const char* name;
    std::function<void()> fault;
    // The text after "Internal fault: " is the exception's what(); for bad_alloc that wording
    // belongs to the standard library in use. No routine chain follows it.
    std::string report;
  };
  const FaultCase cases[] = {
      {"LogicError", [] { throw std::logic_error("a check failed"); }, "\r\nInternal fault: a check failed\r\n"},
      {"NoMemory", [] { throw std::bad_alloc(); }, "\r\nInternal fault: std::bad_alloc\r\n"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so that the file checked at the end cannot be one left by the
    // case before.
    ScratchDir dir;
    static const lake::Layout kPlain("' plain'");
    const Outcome o = run_in(dir, "GRIDPULL", [&] {
      lake::write(lake::kConsole, kPlain);
      lake::replace_output_file(12, "DATAOUT.SUP");
      lake::message(12, {"one"});
      lake::message(12, {"two"});
      c.fault();
    });
    EXPECT_EQ(o.status, 4);
    EXPECT_EQ(o.out, "\r\nplain\r\n");
    EXPECT_EQ(o.err, c.report);
    EXPECT_EQ(testing_support::read_file(dir.file("DATAOUT.SUP")), "one\r\ntwo\r\n");
  }
}

TEST(RunEnd, EveryKindHasItsOwnMessage) {
  std::set<std::string> seen;
  // The loop relies on FileMissing being the first kind, InternalFault the last, and the values
  // between them having no gaps. A kind added after InternalFault would not be checked.
  constexpr int kLast = static_cast<int>(lake::ErrorKind::InternalFault);
  for (int k = static_cast<int>(lake::ErrorKind::FileMissing); k <= kLast; ++k) {
    const std::string_view m = lake::message_of(static_cast<lake::ErrorKind>(k));
    EXPECT_FALSE(m.empty()) << k;
    // emplace reports false in second when the text is already in the set, which is how two kinds
    // sharing a message are found.
    EXPECT_TRUE(seen.emplace(m).second) << m;
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Reads the x87 control word: bits 8 and 9 hold the precision, bits 10 and 11 the rounding.
std::uint16_t control_word() {
  std::uint16_t cw = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return cw;
}

TEST(RunStart, ExtendedPrecisionRoundingToNearest) {
  // Clears both fields and sets values a run must not keep, leaving the exception masks alone. The
  // test can then pass only if the start of the run sets the word itself.
  std::uint16_t cw = static_cast<std::uint16_t>((control_word() & ~0x0F00u) | 0x0200u | 0x0800u);  // 53 bits, upward
  __asm__ __volatile__("fldcw %0" : : "m"(cw));
  ScratchDir dir;
  std::uint16_t inside = 0;
  run_in(dir, "GRIDPULL", [&] { inside = control_word(); });
  // 0x0300 is 64-bit precision with the rounding bits at zero, which means to nearest.
  EXPECT_EQ(inside & 0x0F00u, 0x0300u);
}
#endif

}  // namespace

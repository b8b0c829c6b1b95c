// CAPS and OPTION_CHECK: the month options of DEPTHNORM's command line.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/fatal.h"
#include "common/run.h"
#include "depthnorm/routines.h"
#include "support/in_process.h"

namespace {

using depthnorm::MonthOption;

// Runs body as a DEPTHNORM run and hands back its screen bytes; the streams
// are memory files, so the run needs no writable temporary folder.
template <class F>
std::string screen_of(F body, int* status = nullptr) {
  // The two descriptors belong to this function. The screen bytes are fetched after run_program
  // has returned, so they include what the end of the run writes, and before the descriptors are
  // closed.
  const int out = testing_support::memory_file("");
  const int err = testing_support::memory_file("");
  lake::RunOptions options;
  options.out_fd = out;
  options.err_fd = err;
  options.stop_handler = false;
  const int s = lake::run_program("DEPTHNORM", [&] { body(); }, options);
  if (status != nullptr) *status = s;
  std::string bytes = testing_support::contents(out);
  ::close(out);
  ::close(err);
  return bytes;
}

// The array reference accepts exactly three characters and the terminator, so a literal of another
// length does not compile. Nothing measures the string, so the zero bytes in "1\0\0" reach the
// option as they are.
MonthOption option_of(const char (&text)[4]) { return {text[0], text[1], text[2]}; }

// Each of the four lines starts with its own line break instead of ending with one. The break
// after the last line comes once, at the end of the run, and the tests add it separately.
const std::string kExplanation =
    "\r\nError in option chosen :"
    "\r\nThere can only be one space separating lake name and option."
    "\r\nIt must be in correct form. Option is NOT case sensitive."
    "\r\n(eg: JAN, feb, MaR, ..., deC -or- 1, 2, ..., 12)";

struct CapsCase {
  const char* text;
  std::int32_t count;
  const char* after;
};

TEST(Caps, SmallLettersOfTheCountedPositionsBecomeCapitals) {
  // The text is changed in place and only in the first count positions: "abc" with 2 gives "ABc".
  // A count of 0 or below changes nothing.
  const CapsCase cases[] = {
      {"jun", 3, "JUN"}, {"jUn", 3, "JUN"}, {"MaR", 3, "MAR"}, {"a1z", 3, "A1Z"}, {"abc", 2, "ABc"},
      {"abc", 0, "abc"}, {"abc", -1, "abc"}, {"1  ", 3, "1  "}, {"???", 3, "???"},
      // Codes next to a-z, and above 127, stay.
      {"`{@", 3, "`{@"}, {"\xe4\xe1z", 3, "\xe4\xe1Z"}, {"\x01\x7f ", 3, "\x01\x7f "},
  };
  for (const CapsCase& c : cases) {
    std::string text = c.text;
    depthnorm::CAPS(text, c.count);
    EXPECT_EQ(text, c.after) << c.text << ", " << c.count;
  }
}

TEST(Caps, CountBeyondTheTextTouchesNothingOutsideIt) {
  char buffer[7] = "abcdef";
  // The span covers three of the six letters while the count says six. The buffer really is
  // longer, so a write beyond the span would show as DEF.
  depthnorm::CAPS(std::span<char>(buffer, 3), 6);
  EXPECT_STREQ(buffer, "ABCdef");
}

struct CheckCase {
  const char option[4];
  std::int32_t month;
};

TEST(OptionCheck, EveryAbbreviationAndNumberTextNamesItsMonth) {
  const char* abbreviations[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (std::int32_t k = 1; k <= 12; ++k) {
    std::string number = std::to_string(k);
    // Numbers are left-aligned and padded with blanks to three characters: 1 becomes "1  " and 12
    // becomes "12 ".
    number.resize(3, ' ');
    for (const std::string& text : {std::string(abbreviations[k - 1]), number}) {
      const MonthOption option{text[0], text[1], text[2]};
      // -7 is no month and not the 0 of a refusal, so the check below proves that the month was
      // written.
      std::int32_t month = -7;
      const std::string screen = screen_of([&] { depthnorm::OPTION_CHECK(option, month); });
      EXPECT_EQ(month, k) << text;
      EXPECT_EQ(screen, "") << text;
    }
  }
}

TEST(OptionCheck, OptionsThatNameNoMonthGiveZeroAndFourLines) {
  // Only capitals match here, so "jan" is refused and lower case must pass through CAPS first. A
  // number must start in the first position without a leading zero: " 1 " and "01 " both fail.
  const CheckCase cases[] = {{" 1 ", 0}, {"  1", 0}, {"0  ", 0}, {"01 ", 0}, {"13 ", 0}, {"1 1", 0},
                             {"jan", 0}, {"Jan", 0}, {"JNE", 0}, {"   ", 0}, {"???", 0}, {"1\0\0", 0},
                             {"JA ", 0}, {"DEc", 0}};
  for (const CheckCase& c : cases) {
    const MonthOption option = option_of(c.option);
    std::int32_t month = 99;  // written in every case
    int status = -1;
    const std::string screen = screen_of([&] { depthnorm::OPTION_CHECK(option, month); }, &status);
    EXPECT_EQ(month, 0) << c.option;
    // A bad option is reported on the screen but does not make the run fail.
    EXPECT_EQ(status, 0) << c.option;
    EXPECT_EQ(screen, kExplanation + "\r\n") << c.option;
  }
}

TEST(OptionCheck, EachBadOptionBringsItsOwnFourLines) {
  const MonthOption first = option_of("XYZ");
  const MonthOption second = option_of("13 ");
  std::int32_t a = 1, b = 1;
  const std::string screen = screen_of([&] {
    depthnorm::OPTION_CHECK(first, a);
    depthnorm::OPTION_CHECK(second, b);
  });
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // Two refusals give eight lines but a single closing line break, which shows that the break
  // belongs to the end of the run and not to OPTION_CHECK.
  EXPECT_EQ(screen, kExplanation + kExplanation + "\r\n");
}

}  // namespace

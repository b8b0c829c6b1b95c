/*
 * Checks how single values are edited into fixed-width fields and how a layout and a list of
 * values become lines. The table cases go through write(), which parses the notation, walks it
 * into a Recorder and returns the recorded lines; edited() narrows that to layouts of one field.
 * The EditRoutines tests skip the walk and call the editing functions on a raw buffer, where the
 * returned end and the bytes around the field can be seen. The last tests cover the two ways a
 * walk fails: RunEnd for a real that is not finite, std::logic_error for values that do not match
 * the layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/edit.h"
#include "common/fatal.h"
#include "common/layout_walk.h"
#include "common/layout.h"

namespace {

using lake::Layout;
using lake::Value;

// The flag defaults to false so that a table row can give the text alone. Equality covers both
// members: a line with the right text but a missing or extra mark still fails.
struct Line {
  std::string chars;
  bool dollar = false;
  bool operator==(const Line&) const = default;
};

// The quotes make leading and trailing blanks visible in a failure message, where many of these
// cases differ.
void PrintTo(const Line& l, std::ostream* os) { *os << '"' << l.chars << '"' << (l.dollar ? " $" : ""); }

class Recorder : public lake::LineSink {
 public:
  // Copies the characters into an owned string, so a recorded line does not depend on what the
  // view points to once the call has returned.
  void line(std::string_view chars, bool dollar) override { lines.push_back({std::string(chars), dollar}); }
  std::vector<Line> lines;
};

std::vector<Line> write(const char* notation, const std::vector<Value>& values) {
  const Layout layout(notation);
  Recorder sink;
  lake::walk_write(layout, values, sink);
  return sink.lines;
}

// The one line of a one-field layout.
std::string edited(const char* notation, Value v) {
  // Any count other than one comes back as text such as "<2 lines>", which matches no expected
  // field and shows the count in the failure, instead of indexing a line that may not exist.
  const std::vector<Line> lines = write(notation, {v});
  return lines.size() == 1 ? lines[0].chars : "<" + std::to_string(lines.size()) + " lines>";
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// ---- editing -----------------------------------------------------------------

struct EditCase {
  const char* name;
  const char* field;
  Value value;
  const char* expected;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class Editing : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editing, Field) {
  const EditCase& c = GetParam();
  EXPECT_EQ(edited(c.field, c.value), c.expected);
}

const EditCase kEditTable[] = {
    {"TextShorterIsRightAligned", "A12", "Temperature", " Temperature"},
    {"TextOfWidthKeepsTrailingBlanks", "A10", "January   ", "January   "},
    {"TextLongerIsCut", "A3", "ABCDE", "ABC"},
    {"IntegerFillsField", "I5", std::int32_t{13000}, "13000"},
    {"IntegerTooWide", "I5", std::int32_t{123456}, "*****"},
    {"NegativeFillsField", "I4", std::int16_t{-999}, "-999"},
    {"NegativeTooWide", "I4", std::int16_t{-1000}, "****"},
    {"ZeroHasOneDigit", "I6", std::int32_t{0}, "     0"},
    {"RealUnderICut", "I5", 56.66667f, "   56"},
    {"RealUnderIWhole", "I5", 100.0f, "  100"},
    {"RealUnderINegativeHalf", "I5", -0.5f, "    0"},
    {"FRoundsStoredAboveHalf", "F6.2", 12.345f, " 12.35"},
    {"FHalfAwayFromZero", "F6.2", 0.125f, "  0.13"},
    {"FNegativeHalfAwayFromZero", "F6.2", -0.125f, " -0.13"},
    {"FRoundsStoredBelowHalf", "F6.2", 2.675f, "  2.67"},
    {"FSmall", "F6.2", 0.05f, "  0.05"},
    {"FZero", "F6.2", 0.0f, "  0.00"},
    {"FNegativeRoundingToZeroHasNoSign", "F6.2", -0.004f, "  0.00"},
    {"FNegativeBelowOne", "F6.2", -0.5f, " -0.50"},
    {"FCarryIntoNewDigit", "F6.2", 9.996f, " 10.00"},
    {"FNegativeFillsField", "F6.2", -99.99f, "-99.99"},
    {"FNegativeTooWide", "F6.2", -100.0f, "******"},
    {"FFillsField", "F6.2", 999.99f, "999.99"},
    {"FTooWide", "F6.2", 1000.0f, "******"},
    {"F7Rounds", "F7.2", 123.456f, " 123.46"},
    {"F7TooWide", "F7.2", -1234.5f, "*******"},
};

INSTANTIATE_TEST_SUITE_P(Table, Editing, ::testing::ValuesIn(kEditTable),
                         [](const auto& p) { return std::string(p.param.name); });

const EditCase kEditFurther[] = {
    {"PlainATakesTextLength", "A", "ab c ", "ab c "},
    {"TextKeepsAnyByte", "A3", "a\rb", "a\rb"},
    {"RealUnderITruncatesUp", "I5", 23.99f, "   23"},
    {"RealUnderITruncatesNegative", "I5", -1.5f, "   -1"},
    {"RealUnderIHuge", "I25", 1e20f, "    100000002004087734272"},
    {"RealUnderIHugeTooWide", "I20", -1e20f, "********************"},
    {"OneColumnNegative", "I1", std::int32_t{-1}, "*"},
    {"IntegerUnderF", "F6.2", std::int32_t{7}, "  7.00"},
    {"NegativeIntegerUnderF", "F6.2", std::int16_t{-3}, " -3.00"},
    {"ZeroIntegerUnderF", "F6.2", std::int32_t{0}, "  0.00"},
    {"IntegerUnderFTooWide", "F6.2", std::int32_t{1000}, "******"},
    {"NoFreeColumnNoZero", "F3.2", 0.5f, ".50"},
    {"NoFreeColumnNegative", "F4.2", -0.5f, "-.50"},
    {"NegativeNoRoom", "F3.2", -0.5f, "***"},
    {"ZeroDecimalsZero", "F3.0", 0.4f, " 0."},
    {"ZeroDecimalsHalfUp", "F3.0", 2.5f, " 3."},
    {"ZeroDecimalsNegativeHalf", "F3.0", -2.5f, "-3."},
    {"FStoredBelowHalfSmall", "F6.2", 0.015f, "  0.01"},
    {"NegativeZeroHasNoSign", "F6.2", -0.0f, "  0.00"},
    // A real carries 9 significant digits; the further places are zeros.
    {"NineDigitsThenZeros", "F12.5", 123456.789f, "123456.78900"},
    {"NineDigitsAllDecimals", "F15.12", 0.1f, " 0.100000001000"},
    {"HugeRealInWideField", "F25.2", 1e20f, " 100000002000000000000.00"},
    {"HugeRealTooWide", "F20.2", 3.0e38f, "********************"},
    {"ManyDecimals", "F20.12", 1.5f, "      1.500000000000"},
};

INSTANTIATE_TEST_SUITE_P(Further, Editing, ::testing::ValuesIn(kEditFurther),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(EditRoutines, WriteExactlyTheFieldAndReturnItsEnd) {
  char buf[32];
  // Refills the buffer before each call, so a '#' right after the field proves that the routine
  // stopped at its width, and nothing left by the previous call can pass for output.
  const auto fresh = [&] {
    std::fill(std::begin(buf), std::end(buf), '#');
    return buf;
  };
  // The smallest 64-bit integer has no positive counterpart in its type, so an edit that simply
  // negated it would overflow. It takes a sign and 19 digits: width 20 fits exactly, width 19
  // gives asterisks.
  EXPECT_EQ(lake::edit_integer(fresh(), std::numeric_limits<std::int64_t>::min(), 20), buf + 20);
  EXPECT_EQ(std::string(buf, 21), "-9223372036854775808#");
  EXPECT_EQ(lake::edit_integer(fresh(), std::numeric_limits<std::int64_t>::min(), 19), buf + 19);
  EXPECT_EQ(std::string(buf, 20), std::string(19, '*') + "#");
  EXPECT_EQ(lake::edit_real_f(fresh(), 1.5f, 6, 2), buf + 6);
  EXPECT_EQ(std::string(buf, 7), "  1.50#");
  EXPECT_EQ(lake::edit_text(fresh(), "xy", 4), buf + 4);
  EXPECT_EQ(std::string(buf, 5), "  xy#");
  EXPECT_EQ(lake::edit_text(fresh(), "", 2), buf + 2);
  EXPECT_EQ(std::string(buf, 3), "  #");
  EXPECT_EQ(lake::edit_real_i(fresh(), -7.9f, 3), buf + 3);
  EXPECT_EQ(std::string(buf, 4), " -7#");
  EXPECT_EQ(lake::edit_integer_f(fresh(), -12, 7, 3), buf + 7);
  EXPECT_EQ(std::string(buf, 8), "-12.000#");
}

// Called directly, the routines answer infinity and NaN with a field of asterisks. Through the
// walk the same values end the run instead, as WalkFaults checks, so the two tests do not
// contradict each other.
TEST(EditRoutines, NonFiniteGivesAsterisks) {
  char buf[8];
  lake::edit_real_f(buf, std::numeric_limits<float>::infinity(), 6, 2);
  EXPECT_EQ(std::string(buf, 6), "******");
  lake::edit_real_i(buf, std::numeric_limits<float>::quiet_NaN(), 5);
  EXPECT_EQ(std::string(buf, 5), "*****");
}

// Every hundredth from -99.99 to 999.99 comes back as written, the way the
// value rows print code / 100.
TEST(EditRoutines, HundredthsComeBackExactly) {
  char buf[8];
  for (int n = -9999; n <= 99999; ++n) {
    // Dividing in long double and converting once gives a float close to n / 100. Near 999.99
    // neighbouring floats are about 0.00006 apart, far less than half a hundredth, so rounding to
    // two places must recover n.
    const float x = static_cast<float>(static_cast<long double>(n) / 100.0L);
    lake::edit_real_f(buf, x, 6, 2);
    // The sign is taken off before dividing and put back as text below. For n = -5 the whole part
    // is 0, which could not carry a minus; this way 0 and 5 give "0.05" and then "-0.05".
    const int whole = (n < 0 ? -n : n) / 100, cents = (n < 0 ? -n : n) % 100;
    std::string want = std::to_string(whole) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
    if (n < 0) {
      want = "-" + want;
    }
    // The loop bounds are the limits of F6.2, -99.99 and 999.99, so the text has at most six
    // characters. With wider bounds this unsigned subtraction would wrap around.
    want = blanks(6 - want.size()) + want;
    // ASSERT stops at the first mismatch; with EXPECT a single rounding error could report up to
    // 109999 failures.
    ASSERT_EQ(std::string(buf, 6), want) << n;
  }
}

// ---- the walk ----------------------------------------------------------------

struct WalkCase {
  const char* name;
  const char* layout;
  std::vector<Value> values;
  std::vector<Line> lines;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, Lines) {
  const WalkCase& c = GetParam();
  EXPECT_EQ(write(c.layout, c.values), c.lines);
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += s;
  }
  return out;
}

// n must lie between 0 and 13, the number of labels in the array. Thirteen is two more than the
// eleven fields of the label layout, enough to force a second line.
std::vector<Value> labels(int n) {
  static const char* const kLabels[] = {" 6/01", " 6/02", " 6/03", " 6/04", " 6/05", " 6/06", " 6/07",
                                        " 6/08", " 6/09", " 6/10", " 6/11", " 6/12", " 6/13"};
  return std::vector<Value>(std::begin(kLabels), std::begin(kLabels) + n);
}

// Builds the expected line independently of the walk: six characters for the heading and its
// blank, then six per label. It does not serve for n = 0, where it would end in a blank while the
// walk leaves "GPNum" bare; that case spells out its line.
std::string label_line(int n) {
  std::string out = "GPNum ";
  for (int i = 1; i <= n; ++i) {
    out += std::string(" ") + (i < 10 ? " 6/0" : " 6/") + std::to_string(i);
  }
  return out;
}

// Fills up with blanks to n characters; a text longer than n would be cut by the same resize.
std::string padded(const char* text, std::size_t n) {
  std::string s(text);
  s.resize(n, ' ');
  return s;
}

const char kTitle30[] = "Lake Superior base   1992     ";
// These strings are built at run time, in order of definition within this file, and kWalkCases
// takes views of them. They must stay above that table, or it would read strings not yet
// constructed.
const std::string kProfileTitle = padded("Normal temperatures", 40);
const std::string kSubtitle = padded("Lake Superior", 20);
const std::string kCover1 = padded("the whole year", 60);
const std::string kCover2 = padded("(all days)", 60);
const char kReportHead[] =
    "10X, A40, /, 24X, A20, /, /, 'The following temperature data is for ', A60, /, A60, /, "
    "'The temperature is in degrees Celsius and the depth range is', ' 0 - ', I3, ' meters.', /, "
    "'The depth interval is 1 meter.'";

// After the last value the walk goes on through literals and slashes until it meets a field with
// no value left: "I5, ' x', /, 'y', I3, 'z'" with one value writes "    1 x" and "y", but not 'z'.
// A slash ends the current line and the end of the layout ends another, so "(/)" gives two empty
// lines. When values remain at the end, the layout is taken up again on a new line: thirteen
// labels print eleven, then the last two without 'GPNum', which stands outside the group. Without
// a group it starts again from the beginning.
const WalkCase kWalkCases[] = {
    {"RowOfElevenValues", "(I5, 1X, 11F6.2)",
     {std::int32_t{7}, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f,
      -99.99f},
     {{"    7 " + repeat("-99.99", 11)}}},
    {"LabelLineFull", "'GPNum', 1X, 11(1X, A5)", labels(11), {{label_line(11)}}},
    {"LabelLineEndsAtLastLabel", "'GPNum', 1X, 11(1X, A5)", labels(9), {{label_line(9)}}},
    {"LabelLineWithoutLabels", "'GPNum', 1X, 11(1X, A5)", {}, {{"GPNum"}}},
    {"StatisticsRowStopsAfterValues", "(A5, 1X, 11F6.2)", {"Mean ", 1.5f, 2.25f}, {{"Mean    1.50  2.25"}}},
    {"DayNumbers", "(5X, 12I6)",
     {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}, std::int32_t{4}, std::int32_t{5}, std::int32_t{6}},
     {{blanks(5) + "     1     2     3     4     5     6"}}},
    {"SlashAloneTwoEmptyLines", "(/)", {}, {{""}, {""}}},
    {"DayOfMonthHeading", "(/, 35X, 'Day of Month', /)", {}, {{""}, {blanks(35) + "Day of Month"}, {""}}},
    {"MonthHeading", "/, /, 20X, 'Normal Lake Temperature Profiles for ', A3", {"JUN"},
     {{""}, {""}, {blanks(20) + "Normal Lake Temperature Profiles for JUN"}}},
    {"TitleKeepsTrailingBlanks", "('Data for ', A30)", {kTitle30}, {{std::string("Data for ") + kTitle30}}},
    {"ScratchLine", "(I5, 2F6.2)", {std::int32_t{1}, 47.25f, 88.5f}, {{"    1 47.25 88.50"}}},
    {"ProgressLineMarked", "' Now extracting ', A12, ' Data for ', A10, I5, '% ', A1, $",
     {"Temperature", "June      ", 56.66667f, "\r"},
     {{std::string(" Now extracting ") + " Temperature" + " Data for " + "June      " + "   56" + "% \r", true}}},
    {"TwoDigitsSingle", "(I2)", {std::int32_t{6}}, {{" 6"}}},
    {"TwoDigitsDouble", "(I2)", {std::int32_t{12}}, {{"12"}}},
    {"PromptOfThreeLines",
     "' Which lake do you wish to process?', /, ' (1)Superior (2)Michigan (3)Huron', "
     "' (4)Erie (5)Ontario  (Q)Quit', /, ' Enter the number [1-5,Q]: ', $",
     {},
     {{" Which lake do you wish to process?"},
      {" (1)Superior (2)Michigan (3)Huron (4)Erie (5)Ontario  (Q)Quit"},
      {" Enter the number [1-5,Q]: ", true}}},
    {"DollarMarksOnlyItsLine", "'a', $, /, 'b'", {}, {{"a", true}, {"b"}}},
    {"LiteralsAfterLastValue", "'There are ', I5, ' gridpoints.', '   -99 indicates ice covered.'",
     {std::int16_t{1234}},
     {{"There are  1234 gridpoints.   -99 indicates ice covered."}}},
    {"SlashOnTheWayAfterLastValue", "I5, ' x', /, 'y', I3, 'z'", {std::int32_t{1}}, {{"    1 x"}, {"y"}}},
    {"DepthRowOfTwoDays", "I3, ' | ', 12F6.2", {std::int32_t{0}, 4.0f, 3.95f}, {{"  0 |   4.00  3.95"}}},
    {"HeaderBlock",
     "' Record Length=', I6, 3X, 'DataPoints   =', I6, /, ' Image Rows   =', I6, 3X, 'Image Columns=', I6, /, "
     "' Orbitframe Start Row  =', I4, 3X, 'Orbitframe Start Column=', I4, /, "
     "' Orbitframe End Row    =', I4, 3X, 'Orbitframe End Column=', I4",
     {std::int16_t{2048}, std::int16_t{2000}, std::int16_t{120}, std::int16_t{200}, std::int16_t{10},
      std::int16_t{20}, std::int16_t{129}, std::int16_t{219}},
     {{" Record Length=  2048   DataPoints   =  2000"},
      {" Image Rows   =   120   Image Columns=   200"},
      {" Orbitframe Start Row  =  10   Orbitframe Start Column=  20"},
      {" Orbitframe End Row    = 129   Orbitframe End Column= 219"}}},
    {"ReportHead", kReportHead,
     {std::string_view(kProfileTitle), std::string_view(kSubtitle), std::string_view(kCover1),
      std::string_view(kCover2), std::int32_t{405}},
     {{blanks(10) + kProfileTitle},
      {blanks(24) + kSubtitle},
      {""},
      {"The following temperature data is for " + kCover1},
      {kCover2},
      {"The temperature is in degrees Celsius and the depth range is 0 - 405 meters."},
      {"The depth interval is 1 meter."}}},
    // nX only moves the column: its blanks appear when a character follows.
    {"SkipAtEndLeavesNothing", "'a', 5X", {}, {{"a"}}},
    {"SkipAloneLeavesEmptyLine", "5X", {}, {{""}}},
    {"SkipBetweenCharacters", "'a', 3X, 'b'", {}, {{"a   b"}}},
    {"SkipBeforeSlashLeavesNothing", "'a', 3X, /, 2X, 'b'", {}, {{"a"}, {"  b"}}},
    {"SkipBeforeStoppingField", "I3, 2X, I3", {std::int32_t{1}}, {{"  1"}}},
    {"SkipsAddUp", "2X, 3X, 'b'", {}, {{"     b"}}},
    // Reversion: a new line, from the last outermost group with its full count.
    {"ReversionToLastGroup", "'GPNum', 1X, 11(1X, A5)", labels(13), {{label_line(11)}, {"  6/12  6/13"}}},
    {"ReversionWithoutGroup", "I3", {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}}, {{"  1"}, {"  2"}, {"  3"}}},
    {"ReversionRestoresCount", "'x', 2(I2)",
     {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}, std::int32_t{4}, std::int32_t{5}},
     {{"x 1 2"}, {" 3 4"}, {" 5"}}},
    {"ReversionToSecondOfTwoGroups", "2(I2), 'y', 2(I1)",
     {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}, std::int32_t{4}, std::int32_t{5}},
     {{" 1 2y34"}, {"5"}}},
    {"RepeatedSlash", "'a', 2/, 'b'", {}, {{"a"}, {""}, {"b"}}},
    {"DoubledQuoteLiteral", "'it''s'", {}, {{"it's"}}},
    {"EmptyLayoutOneEmptyLine", "", {}, {{""}}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, Walk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WalkLengths, AsTheTablesSay) {
  // I5 and 1X take six columns and the eleven F6.2 fields 66, which makes 72. The label lines
  // below add up the same way: 6 + 11 x 6 = 72 and 6 + 9 x 6 = 60.
  EXPECT_EQ(write("(I5, 1X, 11F6.2)",
                  {std::int32_t{7}, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f, -99.99f,
                   -99.99f, -99.99f})[0]
                .chars.size(),
            72u);
  EXPECT_EQ(write("'GPNum', 1X, 11(1X, A5)", labels(11))[0].chars.size(), 72u);
  EXPECT_EQ(write("'GPNum', 1X, 11(1X, A5)", labels(9))[0].chars.size(), 60u);
  // The parts are 16 + 12 + 10 + 10 + 5 + 2 + 1 = 56. The carriage return counts as a character of
  // the line, while $ adds none and only sets the mark.
  EXPECT_EQ(write("' Now extracting ', A12, ' Data for ', A10, I5, '% ', A1, $",
                  {"Ice Cover", "December  ", 100.0f, "\r"})[0]
                .chars.size(),
            56u);
}

// The try block is written out because the status inside RunEnd matters, not just its type. The
// last case puts the infinity behind two good values, so the check must also work in the middle of
// a row.
TEST(WalkFaults, NotFiniteRealEndsTheRun) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* layout;
    std::vector<Value> values;
  } cases[] = {
      {"F6.2", {inf}},
      {"F6.2", {-inf}},
      {"F6.2", {nan}},
      {"I5", {inf}},
      {"I5", {nan}},
      {"I3, ' | ', 12F6.2", {std::int32_t{1}, 2.0f, -inf}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    try {
      write(c.layout, c.values);
      // Reached only if write() returned normally, which would otherwise let the case pass without
      // any check.
      ADD_FAILURE() << "the run went on";
    } catch (const lake::RunEnd& end) {
      EXPECT_EQ(end.status, 4);
    }
  }
}

// Covers text under a numeric field, a number under A, values for which the layout has no field,
// and a line that is too long.
TEST(WalkFaults, MismatchesAreBuildFaults) {
  EXPECT_THROW(write("I5", {"12"}), std::logic_error);
  EXPECT_THROW(write("F6.2", {"1.5"}), std::logic_error);
  EXPECT_THROW(write("A5", {std::int32_t{1}}), std::logic_error);
  EXPECT_THROW(write("'no fields'", {std::int32_t{1}}), std::logic_error);
  // The first value is used by I3. Going back for the second leads to the group 2('x'), which has
  // no field, so repeating it would never use the value up; the walk has to throw instead of
  // looping.
  EXPECT_THROW(write("I3, 2('x')", {std::int32_t{1}, std::int32_t{2}}), std::logic_error);
  // The limit is inclusive: kMaxLine characters pass and one more throws. Both strings are named
  // variables, so the views passed to write() stay valid for the whole call.
  const std::string too_long(lake::kMaxLine + 1, 'x');
  EXPECT_THROW(write("A", {std::string_view(too_long)}), std::logic_error);
  const std::string just_fits(lake::kMaxLine, 'x');
  EXPECT_EQ(write("A", {std::string_view(just_fits)}), (std::vector<Line>{{just_fits}}));
}

}  // namespace

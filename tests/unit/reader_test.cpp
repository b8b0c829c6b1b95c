/*
 * Reads single lines through lake::parse_line and checks the values that arrive in the caller's
 * variables. Each Item refers to a variable or character span, and the layout's fields fill the
 * items in order. Bad input gives a result with ok false and the column of the failing field,
 * while a layout that does not suit the items throws std::logic_error. Text, integer and real
 * fields are tested first, then the walk over several fields, and finally that the quick number
 * route agrees with the general one.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <type_traits>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <algorithm>

#include "common/layout_walk.h"
#include "common/layout.h"

namespace {

using lake::Item;
using lake::Layout;

// ---- text fields ---------------------------------------------------------------

struct TextCase {
  const char* name;
  const char* layout;
  const char* line;
  std::size_t length;  // of the item
  const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextField : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextField, Reads) {
  const TextCase& c = GetParam();
  std::array<char, 16> buf;
  // The fill makes untouched bytes visible. Lengths go up to 10 in a buffer of 16, so the byte
  // after the item, checked below, still lies inside it.
  buf.fill('#');
  const std::span<char> text(buf.data(), c.length);
  const Item items[] = {Item(text)};
  const lake::ParseResult r = lake::parse_line(c.line, Layout(c.layout), items);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(std::string(buf.data(), c.length), c.expected);
  EXPECT_EQ(buf[c.length], '#');  // nothing written past the item
}

// When the field is wider than the item, the item gets the field's last columns: A5 on "abcdef"
// covers abcde and leaves cde for three characters. A short line counts as padded with blanks
// first, so "abcd" gives "cd ". A narrower field fills from the left and pads the rest. Commas do
// not end a text field.
const TextCase kTextCases[] = {
    {"A1FromEmptyLine", "(A1)", "", 1, " "},
    {"A1TakesFirstCharacter", "(A1)", "12", 1, "1"},
    {"A1Letter", "(A1)", "q", 1, "q"},
    {"A10KeepsCommas", "(A10)", "1,3", 10, "1,3       "},
    {"A10FromLongLine", "(A10)", "123456789012345", 10, "1234567890"},
    {"A3KeepsLowerCase", "(A3)", "sup", 3, "sup"},
    {"A3FromShortLine", "(A3)", "S", 3, "S  "},
    {"WiderFieldTakesItsLastColumns", "(A5)", "abcdef", 3, "cde"},
    {"WiderFieldBeyondLineEnd", "(A5)", "abcd", 3, "cd "},
    {"NarrowerFieldPadded", "(A2)", "abcdef", 4, "ab  "},
    {"PlainATakesItemLength", "(A)", "abcdef", 4, "abcd"},
    {"EveryByteUnchanged", "(A4)", "a\t,+", 4, "a\t,+"},
};

INSTANTIATE_TEST_SUITE_P(Lines, TextField, ::testing::ValuesIn(kTextCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- integer fields ------------------------------------------------------------

struct IntegerCase {
  const char* name;
  const char* line;
  bool ok;
  std::int16_t expected;  // when ok
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }

class MonthAnswer : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(MonthAnswer, ReadsByI4) {
  const IntegerCase& c = GetParam();
  // 99 is not an expected value of any case, so it tells a field that was refused from one that
  // was read as 0.
  std::int16_t month = 99;
  const Item items[] = {Item(month)};
  const lake::ParseResult r = lake::parse_line(c.line, Layout("(I4)"), items);
  EXPECT_EQ(r.ok, c.ok);
  EXPECT_EQ(month, c.ok ? c.expected : 99);  // a bad field leaves the item as it was
  if (!c.ok) {
    // The column is where the failing field begins, not where the wrong character stands: "3-"
    // goes wrong at its second character and still reports 0.
    EXPECT_EQ(r.column, 0);
  }
}

// Blanks are skipped and not read as zeros, so "1 2" is 12, and a field with nothing but blanks is
// 0. I4 looks at four columns, which makes "12345" read as 1234. A comma ends the field early, and
// one in the first column leaves an empty field, read as 0.
const IntegerCase kIntegerCases[] = {
    {"Digit", "6", true, 6},
    {"LeadingBlanks", "  12", true, 12},
    {"BlankInsideIgnored", "1 2", true, 12},
    {"SignAfterBlank", " -3", true, -3},
    {"PlusSign", "+7", true, 7},
    {"BlankAfterSign", "- 4", true, -4},
    {"EmptyLineIsZero", "", true, 0},
    {"BlanksAreZero", "    ", true, 0},
    {"FifthColumnNeverLooked", "12345", true, 1234},
    {"FifthColumnMayBeAnything", "1234x", true, 1234},
    {"CommaEndsField", "1,5", true, 1},
    {"CommaFirstIsZero", ",5", true, 0},
    {"PointIsError", "6.0", false, 0},
    {"LetterIsError", "x", false, 0},
    {"TwoLettersIsError", "ab", false, 0},
    {"SignAfterDigitIsError", "3-", false, 0},
    {"SignAloneIsError", "-", false, 0},
    {"SecondSignIsError", "+-3", false, 0},
    {"TabIsError", "\t", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Answers, MonthAnswer, ::testing::ValuesIn(kIntegerCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(IntegerField, NumberBeyondItemIsBadField) {
  std::int16_t small = 5;
  const Item items16[] = {Item(small)};
  // 32768 is a well-formed number that is one too large for 16 bits. -32768 does fit, so the range
  // has to be judged together with the sign.
  EXPECT_FALSE(lake::parse_line("32768", Layout("(I6)"), items16).ok);
  EXPECT_EQ(small, 5);
  EXPECT_TRUE(lake::parse_line("-32768", Layout("(I6)"), items16).ok);
  EXPECT_EQ(small, -32768);

  std::int32_t big = 0;
  const Item items32[] = {Item(big)};
  EXPECT_TRUE(lake::parse_line("2147483647", Layout("(I10)"), items32).ok);
  EXPECT_EQ(big, 2147483647);
  // Twenty nines exceed even a 64-bit integer, so the overflow must be noticed while the digits
  // are gathered and not only when the sum is stored.
  EXPECT_FALSE(lake::parse_line("99999999999999999999", Layout("(I20)"), items32).ok);
  EXPECT_EQ(big, 2147483647);
}

// ---- commas and real fields ------------------------------------------------------

TEST(CommaField, NextFieldBeginsAfterTheComma) {
  std::int32_t a = 0, b = 0;
  std::array<char, 3> t{};
  const Item items[] = {Item(a), Item(std::span<char>(t)), Item(b)};
  // I4 would cover columns 0 to 3, but the comma in column 1 ends it. A3 then starts at 2 and
  // takes abc, and the last I4 takes columns 5 to 8, which leaves the reader at column 9.
  const lake::ParseResult r = lake::parse_line("7,abc  12", Layout("I4, A3, I4"), items);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(std::string(t.data(), 3), "abc");
  EXPECT_EQ(b, 12);
  EXPECT_EQ(r.column, 9);
}

struct RealCase {
  const char* name;
  const char* line;
  bool ok;
  float expected;
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealField : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealField, ReadsByF6_2) {
  const RealCase& c = GetParam();
  // No case expects -7, so finding it again proves that a refused field left the item alone.
  float x = -7.0f;
  const Item items[] = {Item(x)};
  EXPECT_EQ(lake::parse_line(c.line, Layout("F6.2"), items).ok, c.ok);
  EXPECT_EQ(x, c.ok ? c.expected : -7.0f);
}

// Without a point the last two digits are decimals: "123" is 1.23 and "5" is 0.05. A written point
// overrides that, but an exponent does not: "15E1" is 0.15 times 10, or 1.5. The exponent letter
// may be missing if a sign stands in its place, so "1.5-2" is 0.015.
const RealCase kRealCases[] = {
    {"ImpliedDecimals", "123", true, 1.23f},
    {"ImpliedDecimalsOneDigit", "5", true, 0.05f},
    {"PointWithoutDecimals", "12.", true, 12.0f},
    {"PointFirst", "-.5", true, -0.5f},
    {"PointGivesDecimals", " 47.25", true, 47.25f},
    {"MoreDecimalsThanD", "1.2345", true, 1.2345f},
    {"BlanksIgnored", "1 . 5", true, 1.5f},
    {"ExponentE", "1.5E2", true, 150.0f},
    {"ExponentLowerD", "1.5d2", true, 150.0f},
    {"ExponentSignedE", "1.5e-1", true, 0.15f},
    {"ExponentBySignAlone", "1.5-2", true, 0.015f},
    {"ExponentBySignPlus", "+1.5+2", true, 150.0f},
    {"ExponentWithImpliedDecimals", "15E1", true, 1.5f},
    {"Blanks", "      ", true, 0.0f},
    {"Empty", "", true, 0.0f},
    {"RoundedToNearestReal", "0.1", true, 0.1f},
    {"PointAlone", ".", false, 0.0f},
    {"SecondPoint", "1.2.3", false, 0.0f},
    {"SignAlone", "+", false, 0.0f},
    {"ExponentWithoutDigits", "1E", false, 0.0f},
    {"ExponentSignWithoutDigits", "1.5E+", false, 0.0f},
    {"ExponentWithoutMantissa", "E5", false, 0.0f},
    {"Letter", "1x", false, 0.0f},
    {"Asterisks", "******", false, 0.0f},
    {"SignAfterPointOnly", ".-5", false, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Lines, RealField, ::testing::ValuesIn(kRealCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RealFieldWide, ManyDigitsRoundOnce) {
  float x = 0.0f;
  const Item items[] = {Item(x)};
  // 2^24 + 1 lies halfway between two reals: the tie goes to the even one.
  EXPECT_TRUE(lake::parse_line("16777217.", Layout("F12.2"), items).ok);
  EXPECT_EQ(x, 16777216.0f);
  // 24 digits are more than a 64-bit integer or a double holds exactly. The expected value is the
  // compiler's own conversion of the same digits, so rounding twice or dropping digits could show.
  EXPECT_TRUE(lake::parse_line("123456789012345678901234.", Layout("F30.2"), items).ok);
  EXPECT_EQ(x, 1.23456789012345678901234e23f);
  EXPECT_FALSE(lake::parse_line("1E99", Layout("F6.2"), items).ok);  // no 32-bit real holds it
}

// ---- the walk of a read ---------------------------------------------------------------

TEST(ReadWalk, FewerItemsThanFieldsStop) {
  std::int32_t n = 0;
  const Item items[] = {Item(n)};
  // I5 takes the first five columns. The next field finds no item left, so the walk stops there
  // and never looks at "junk!", which would be a bad number.
  const lake::ParseResult r = lake::parse_line("   42 junk!", Layout("(I5, 2F6.2)"), items);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(r.column, 5);
}

TEST(ReadWalk, RepeatCountsAndSkips) {
  std::int16_t a = 0, b = 0, c = 0;
  const Item items[] = {Item(a), Item(b), Item(c)};
  // The columns split into " 1", the skipped xx, " 2" and " 3"; the count in 2I2 serves two items.
  EXPECT_TRUE(lake::parse_line(" 1xx 2 3", Layout("I2, 2X, 2I2"), items).ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
}

TEST(ReadWalk, BadFieldKeepsEarlierItems) {
  std::int16_t a = 0, b = 0, c = 0;
  const Item items[] = {Item(a), Item(b), Item(c)};
  // The third field starts at column 6 and holds " ab". The two items before it keep their new
  // values, since a failure does not undo what was already read.
  const lake::ParseResult r = lake::parse_line("  1  2 ab  3", Layout("3I3"), items);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.column, 6);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 0);
}

// These are errors in the calling code and not in the input, so they throw instead of returning ok
// false. More items than fields is refused too, though fewer is allowed, and a layout for reading
// may hold neither literals nor slashes.
TEST(ReadWalk, MismatchesAreBuildFaults) {
  std::int32_t n = 0;
  float x = 0.0f;
  std::array<char, 2> t{};
  const Item one_int[] = {Item(n)};
  const Item two_ints[] = {Item(n), Item(n)};
  const Item one_real[] = {Item(x)};
  const Item one_text[] = {Item(std::span<char>(t))};
  EXPECT_THROW(lake::parse_line("1", Layout("F6.2"), one_int), std::logic_error);
  EXPECT_THROW(lake::parse_line("1", Layout("I5"), one_real), std::logic_error);
  EXPECT_THROW(lake::parse_line("1", Layout("I5"), one_text), std::logic_error);
  EXPECT_THROW(lake::parse_line("1", Layout("A2"), one_int), std::logic_error);
  EXPECT_THROW(lake::parse_line("1", Layout("I5"), two_ints), std::logic_error);
  EXPECT_THROW(lake::parse_line("1", Layout("'x', I5"), one_int), std::logic_error);
  EXPECT_THROW(lake::parse_line("1", Layout("I5, /, I5"), two_ints), std::logic_error);
}

// ---- the quick route ---------------------------------------------------------------

// Right-aligned in `width` columns.
std::string right(const std::string& text, std::size_t width) {
  // The comparison comes first because the sizes are unsigned: a text longer than the width would
  // wrap the subtraction to a huge count. Such a text is returned unpadded.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// `line` read with `layout` and, with one blank more, with `wider`: the
// blank takes the field off the reader's quick route (blanks, a sign, digits
// and a point to the field's end) onto the general one. The same outcome
// and value, bit for bit.
template <class T>
void expect_same_route(const std::string& line, const Layout& layout, const Layout& wider) {
  // Both start from the same value, so when both routes refuse the field the comparison below
  // still holds, and it also proves that neither wrote anything.
  T quick = 7, general = 7;
  const Item q[] = {Item(quick)}, g[] = {Item(general)};
  const bool quick_ok = lake::parse_line(line, layout, q).ok;
  // The wider layout must have exactly one column more. With the same width the added blank would
  // lie beyond the field, and both reads would take the quick route.
  ASSERT_EQ(quick_ok, lake::parse_line(line + " ", wider, g).ok) << '"' << line << '"';
  if constexpr (std::is_same_v<T, float>) {
    // Comparing bits tells 0.0 from -0.0, which == treats as equal.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(quick), std::bit_cast<std::uint32_t>(general)) << '"' << line << '"';
  } else {
    ASSERT_EQ(quick, general) << '"' << line << '"';
  }
}

TEST(QuickRoute, GivesTheGeneralRoutesValues) {
  // The layouts are parsed once here, because the loop runs through about 110000 numbers.
  const Layout f62("F6.2"), f72("F7.2"), i5("I5"), i6("I6");
  // The bounds are the longest texts that fill six columns with two decimals: -99.99 and 999.99.
  for (int n = -9999; n <= 99999; ++n) {
    const int magnitude = n < 0 ? -n : n;
    char text[16];
    // The sign is printed on its own because the whole part of a small negative number is 0 and
    // would lose it: -5 must become -0.05.
    std::snprintf(text, sizeof text, "%s%d.%02d", n < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    if (std::string(text).size() <= 6) {
      expect_same_route<float>(right(text, 6), f62, f72);
    }
    const std::string number = std::to_string(n);
    if (number.size() <= 6) {
      expect_same_route<float>(right(number, 6), f62, f72);  // no point: d decimals
    }
    if (number.size() <= 5) {
      expect_same_route<std::int32_t>(right(number, 5), i5, i6);
      // From 32768 upward the number no longer fits, so both routes have to refuse it.
      expect_same_route<std::int16_t>(right(number, 5), i5, i6);  // and the 16-bit refusals
    }
  }
}

}  // namespace

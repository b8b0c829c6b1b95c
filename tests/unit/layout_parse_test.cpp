/*
 * Turns layout notation into parsed items and compares them with what each table row expects.
 * Accepted notations are flattened back into one token string by describe, then checked for their
 * reversion start and for the links between the two ends of a group. Refused notations must throw
 * std::logic_error while the Layout is being constructed. The last tests parse the layout
 * constants of gridpull and depthnorm and count their fields with fields_of, so that a changed
 * constant shows up here and not in a run.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "common/layout.h"
#include "depthnorm/layouts.h"
#include "gridpull/layouts.h"

namespace {

using lake::ItemKind;
using lake::Layout;

// The items as tokens: [text] for a literal, 3X, /, $, A12, 2F6.2, 11( ... ).
std::string describe(const Layout& layout) {
  std::string out;
  for (const lake::LayoutItem& it : layout.items()) {
    if (!out.empty()) {
      out += ' ';
    }
    // A count of 1 is left out for fields and slashes, so one I5 reads I5 and two read 2I5. Skips
    // and groups print theirs even when it is 1, as in 1( 1X ).
    const std::string count = it.count > 1 ? std::to_string(it.count) : "";
    switch (it.kind) {
      case ItemKind::Literal:
        out += "[" + std::string(it.literal) + "]";
        break;
      case ItemKind::Skip:
        out += std::to_string(it.count) + "X";
        break;
      case ItemKind::Slash:
        out += count + "/";
        break;
      case ItemKind::Dollar:
        out += "$";
        break;
      case ItemKind::FieldA:
        // Width 0 stands for an A written without a width; it prints as a bare A, so 3A and 3A5
        // stay distinct.
        out += count + "A" + (it.width != 0 ? std::to_string(it.width) : "");
        break;
      case ItemKind::FieldI:
        out += count + "I" + std::to_string(it.width);
        break;
      case ItemKind::FieldF:
        out += count + "F" + std::to_string(it.width) + "." + std::to_string(it.digits);
        break;
      case ItemKind::GroupOpen:
        out += std::to_string(it.count) + "(";
        break;
      case ItemKind::GroupClose:
        out += ")";
        break;
    }
  }
  return out;
}

// The items string is in the form describe returns. The reversion value is an index into the
// parsed items, not a position in the notation.
struct ParseCase {
  const char* name;
  const char* notation;
  const char* items;
  std::size_t reversion;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class LayoutParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LayoutParse, Items) {
  const ParseCase& c = GetParam();
  const Layout layout(c.notation);
  EXPECT_EQ(describe(layout), c.items);
  EXPECT_EQ(layout.reversion_start(), c.reversion);
  // Every group's two ends name each other.
  const auto items = layout.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == ItemKind::GroupOpen) {
      // ASSERT ends the test here, because the next two lines use partner as an index and would
      // read past the items if it were out of range.
      ASSERT_LT(items[i].partner, items.size());
      EXPECT_EQ(items[items[i].partner].kind, ItemKind::GroupClose);
      EXPECT_EQ(items[items[i].partner].partner, i);
    }
  }
}

// One pair of parentheses around the whole notation is dropped, but "(1X), 2(I3)" keeps both
// groups since its first and last parenthesis do not match each other. Its items are 1(, 1X, ),
// 2(, I3, ), so the last group opens at index 3, the reversion start. A doubled quote splits the
// text into two literals: 'it''s' gives it' and s.
const ParseCase kParseCases[] = {
    {"SingleField", "I5", "I5", 0},
    {"EnclosingParentheses", "(I5, 2F6.2)", "I5 2F6.2", 0},
    {"SlashAlone", "(/)", "/", 0},
    {"SlashesAroundText", "(/, 35X, 'Day of Month', /)", "/ 35X [Day of Month] /", 0},
    {"GroupWithCount", "'GPNum', 1X, 11(1X, A5)", "[GPNum] 1X 11( 1X A5 )", 2},
    {"EnclosedGroup", "(11(1X, A5))", "11( 1X A5 )", 0},
    {"TwoGroupsLastIsReversion", "(1X), 2(I3)", "1( 1X ) 2( I3 )", 3},
    {"ProgressLine", "' Now extracting ', A12, ' Data for ', A10, I5, '% ', A1, $",
     "[ Now extracting ] A12 [ Data for ] A10 I5 [% ] A1 $", 0},
    {"DoubledQuote", "'it''s'", "[it'] [s]", 0},
    {"OnlyAQuote", "''''", "[']", 0},
    {"ParenthesisInsideLiteral", "('x)', I2)", "[x)] I2", 0},
    {"CommaInsideLiteral", "'a,b', I2", "[a,b] I2", 0},
    {"LowerCase", "i5, f6.2, a3, 2x, a", "I5 F6.2 A3 2X A", 0},
    {"BlanksAroundItems", "  I5 ,  1X ,11F6.2  ", "I5 1X 11F6.2", 0},
    {"PlainAAndRepeatedA", "A, 3A, 3A5", "A 3A 3A5", 0},
    {"SlashWithoutCommas", "'a'/'b'//", "[a] / [b] / /", 0},
    {"SlashWithCount", "2/, I3", "2/ I3", 0},
    {"ZeroDecimals", "F5.0", "F5.0", 0},
    {"Empty", "", "", 0},
    {"EmptyParentheses", "()", "", 0},
};

// The generator turns each case name into part of the test name, so names must be unique within a
// table and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Notation, LayoutParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct BadCase {
  const char* name;
  const char* notation;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class LayoutRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(LayoutRefused, ThrowsLogicError) { EXPECT_THROW(Layout{GetParam().notation}, std::logic_error); }

// Groups go one level deep: 1(2(I3)) is refused, while (11(1X, A5)) passes above because its outer
// pair is not a group. Some rows have correct syntax and fail on size: 2000X, 2000X, 26 letters,
// 99X and I3 add up to 4128 columns, and 1000F6.2 to 6000.
const BadCase kBadCases[] = {
    {"IWithoutWidth", "I"},
    {"WidthZero", "I0"},
    {"FWithoutDecimals", "F6"},
    {"FWithPointOnly", "F6."},
    {"DecimalsFillWidth", "F6.6"},
    {"XWithoutCount", "X"},
    {"CountZero", "0X"},
    {"CountAlone", "5"},
    {"MissingComma", "A5 I3"},
    {"MissingCommaAfterGroup", "2(I3) I3"},
    {"MissingCommaAfterLiteral", "'a' I3"},
    {"TrailingComma", "I5,"},
    {"LeadingComma", ",I5"},
    {"DoubleComma", "I5,,I3"},
    {"CommaBeforeClose", "2(I5,)"},
    {"LiteralNotClosed", "'abc"},
    {"NestedGroup", "1(2(I3))"},
    {"GroupNotClosed", "(I3, (I2)"},
    {"CloseWithoutOpen", "I3)"},
    {"EmptyGroup", "3()"},
    {"UnknownItem", "Q5"},
    {"IWithDigits", "I5.2"},
    {"WidthBeyondLine", "I5000"},
    {"LineBeyondBuffer", "2000X, 2000X, 'abcdefghijklmnopqrstuvwxyz', 99X, I3"},
    {"RepeatedFieldsBeyondBuffer", "1000F6.2"},
    {"DollarWithCount", "2$"},
    {"TooManyItems",
     "I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,"
     "I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1"},
};

INSTANTIATE_TEST_SUITE_P(Notation, LayoutRefused, ::testing::ValuesIn(kBadCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A repeated group of lines is as wide as its widest line, not the sum of its parts.
TEST(LayoutWidth, GroupWithSlashesCountsLinesApart) {
  // The slash ends every pass, so 99 passes give lines of 4001 columns each and nothing
  // accumulates.
  EXPECT_NO_THROW(Layout{"99(4000X, 'a', /)"});
  EXPECT_NO_THROW(Layout{"1(4000X, 'a', /, 95X, 'b')"});
  // Repeated, the last line of one pass runs on into the first line of the next.
  EXPECT_THROW(Layout{"2(4000X, 'a', /, 95X, 'b')"}, std::logic_error);
}

// Fields of one pass over the layout: a group's fields count once per repetition.
std::size_t fields_of(const Layout& layout) {
  // One variable is enough for the repetition because groups do not nest; it falls back to 1 at
  // the closing end. For 1X, 11(1X, 2A5) the count is 11 * 2 = 22.
  std::size_t fields = 0, repeat = 1;
  for (const lake::LayoutItem& it : layout.items()) {
    switch (it.kind) {
      case ItemKind::GroupOpen:
        repeat = it.count;
        break;
      case ItemKind::GroupClose:
        repeat = 1;
        break;
      case ItemKind::FieldA:
      case ItemKind::FieldI:
      case ItemKind::FieldF:
        fields += repeat * it.count;
        break;
      // Literals, skips, slashes and the dollar take no value from the caller, so they add
      // nothing.
      default:
        break;
    }
  }
  return fields;
}

struct ProgramLayout {
  std::string_view notation;
  std::size_t fields;
};

namespace g = gridpull::layouts;
namespace d = depthnorm::layouts;

// Every layout the two programs write or read: their own constants.
const ProgramLayout kProgramLayouts[] = {
    {g::kLakeMenu, 0},
    {g::kKindMenu, 0},
    {g::kStartPrompt, 0},
    {g::kEndPrompt, 0},
    {g::kA1, 1},
    {g::kA10, 1},
    {g::kI4, 1},
    {g::kTitleLine, 1},
    {g::kLocationsProgress, 2},
    {g::kScratchLine, 3},
    {g::kHeaderBlock, 8},
    {g::kBathymetryStatistics, 4},
    {g::kLocationHeading, 2},
    {g::kBathymetryHeading, 2},
    {g::kBothHeading, 2},
    {g::kLocationRow, 3},
    {g::kBathymetryRow, 2},
    {g::kBothRow, 4},
    {g::kSectionEnd, 0},
    {g::kDailyProgress, 4},
    {g::kLabelLine, 11},
    {g::kI2, 1},
    {g::kTemperatureHeading, 2},
    {g::kStatisticsRow, 12},
    {g::kTemperatureRow, 12},
    {g::kTemperatureTrailer, 0},
    {g::kIceHeading, 2},
    {g::kIceRow, 12},
    {d::kLakePrompt, 0},
    {d::kLakeAnswer, 1},
    {d::kReportHead, 5},
    {d::kMonthLine, 1},
    {d::kDayOfMonth, 0},
    {d::kDayNumbers, 12},
    {d::kDashRuler, 0},
    {d::kDepthRow, 13},
    {d::kTwoEmptyLines, 0},
    {d::kAsteriskRuler, 0},
};

TEST(ProgramLayouts, ParseWithTheirFields) {
  for (const ProgramLayout& p : kProgramLayouts) {
    // The notation is attached to any failure in this pass, since the table rows carry no names.
    SCOPED_TRACE(std::string(p.notation));
    try {
      const Layout layout(p.notation);
      EXPECT_EQ(fields_of(layout), p.fields);
    } catch (const std::logic_error& e) {
      // Catching the refusal here lets the loop go on to the remaining layouts; uncaught, it would
      // end the test at the first one.
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(ProgramLayouts, LiteralsKeepTheirBlanks) {
  const Layout layout(g::kLocationsProgress);
  // The size is asserted first because the next line indexes the items directly.
  ASSERT_EQ(layout.items().size(), 5u);
  EXPECT_EQ(layout.items()[2].literal, " Data        ");
  const Layout ruler(d::kDashRuler);
  ASSERT_EQ(ruler.items().size(), 2u);
  EXPECT_EQ(ruler.items()[1].literal.size(), 75u);
}

}  // namespace

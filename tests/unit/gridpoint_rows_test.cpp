// GRIDPULL's gridpoint rows (the scratch file's lines, the location and/or
// bathymetry table) through the plans of their layouts, each against the
// layout walk with the same layout and values; and the scratch lines read
// back by the layout reader: its faults, its columns and the items it fills.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <source_location>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "common/layout_walk.h"
#include "common/layout_io.h"
#include "common/layout.h"
#include "common/row_plan.h"
#include "common/text_file.h"
#include "common/units.h"
#include "gridpull/layouts.h"
#include "support/in_process.h"
#include "support/random_reals.h"
#include "support/run_binary.h"
#include "support/walk_and_plan.h"

namespace {

using lake::RowValue;
using testing_support::Planned;
using testing_support::ScratchDir;
using testing_support::write_file;

enum class Row : std::uint8_t { Scratch, Location, Both, Bathymetry };

const Planned& planned_row(Row row) {
  static const Planned scratch(gridpull::layouts::kScratchLine);
  static const Planned location(gridpull::layouts::kLocationRow);
  static const Planned both(gridpull::layouts::kBothRow);
  static const Planned bathymetry(gridpull::layouts::kBathymetryRow);
  switch (row) {
    case Row::Scratch: return scratch;
    case Row::Location: return location;
    case Row::Both: return both;
    case Row::Bathymetry: break;
  }
  return bathymetry;
}

struct Values {
  std::int32_t number = 0;
  float latitude = 0, longitude = 0;
  std::int16_t depth = 0;
};

// The values as the program gives them to each row.
std::vector<RowValue> row_values(Row row, const Values& v) {
  std::vector<RowValue> values{RowValue(v.number)};
  if (row != Row::Bathymetry) {
    values.emplace_back(v.latitude);
    values.emplace_back(v.longitude);
  }
  if (row == Row::Both || row == Row::Bathymetry) values.emplace_back(v.depth);
  return values;
}

std::string walked(Row row, const Values& v) {
  return testing_support::walked(planned_row(row).layout, row_values(row, v));
}

std::string planned(Row row, const Values& v) {
  return testing_support::planned(planned_row(row).plan, row_values(row, v));
}

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr std::int16_t kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t kMax16 = std::numeric_limits<std::int16_t>::max();

struct RowCase {
  const char* name;
  Row row;
  Values values;
  const char* expected;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class GridpointRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(GridpointRows, AreTheWalksCharacters) {
  const RowCase& c = GetParam();
  EXPECT_EQ(planned(c.row, c.values), walked(c.row, c.values));
  EXPECT_EQ(planned(c.row, c.values), c.expected);
}

const RowCase kRowCases[] = {
    {"LakeSuperior", Row::Location, {1, 47.7312f, -87.5049f, 0}, "    1 47.73-87.50"},
    {"ScratchLine", Row::Scratch, {13000, 46.5f, -84.25f, 0}, "13000 46.50-84.25"},
    // 0.125 and 0.375 are halves of a hundredth exactly: away from zero.
    {"Halves", Row::Location, {2, 0.125f, -0.375f, 0}, "    2  0.13 -0.38"},
    {"HalvesBelow", Row::Location, {3, -0.125f, 2.5f, 0}, "    3 -0.13  2.50"},
    {"RoundsToZeroWithoutSign", Row::Location, {4, -0.004f, -0.0f, 0}, "    4  0.00  0.00"},
    {"WidestThatFit", Row::Location, {99999, -99.99f, 999.99f, 0}, "99999-99.99999.99"},
    // -99.995f is above the half in magnitude, 999.995f just below it.
    {"NegativeEdge", Row::Location, {5, -99.994f, -99.995f, 0}, "    5-99.99******"},
    {"PositiveEdge", Row::Location, {6, 999.995f, 1000.0f, 0}, "    6999.99******"},
    {"Extremes", Row::Location, {7, kFloatMax, -kFloatMax, 0}, "    7************"},
    {"NumberAsterisks", Row::Location, {100000, 1.0f, 2.0f, 0}, "*****  1.00  2.00"},
    {"NumberNegative", Row::Location, {-9999, 1.0f, 2.0f, 0}, "-9999  1.00  2.00"},
    {"NumberNegativeAsterisks", Row::Location, {-10000, 1.0f, 2.0f, 0}, "*****  1.00  2.00"},
    {"BothDepth", Row::Both, {13000, 46.5f, -84.25f, 406}, "13000 46.50-84.25  406"},
    {"BothNoDepth", Row::Both, {8, 46.5f, -84.25f, -9999}, "    8 46.50-84.25-9999"},
    {"BothDepthAsterisks", Row::Both, {9, 46.5f, -84.25f, -10000}, "    9 46.50-84.25*****"},
    {"BothDepthEnds", Row::Both, {10, -99.99f, 999.99f, kMax16}, "   10-99.99999.9932767"},
    {"BothAllAsterisks", Row::Both, {-10000, -100.0f, 1000.0f, kMin16}, "**********************"},
    {"Depth", Row::Bathymetry, {1, 0, 0, 0}, "    1    0"},
    {"DepthNoValue", Row::Bathymetry, {2, 0, 0, -9999}, "    2-9999"},
    {"DepthWidestNegative", Row::Bathymetry, {3, 0, 0, -10000}, "    3*****"},
    {"DepthEnds", Row::Bathymetry, {32767, 0, 0, kMax16}, "3276732767"},
    {"DepthMostNegative", Row::Bathymetry, {4, 0, 0, kMin16}, "    4*****"},
};

INSTANTIATE_TEST_SUITE_P(Edges, GridpointRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Every hundredth that F6.2 can show and those just past the ends, each
// with its neighbours on both sides, in both location fields.
TEST(GridpointRowFields, EveryHundredthIsTheWalks) {
  for (std::int32_t n = -10001; n <= 100001; ++n) {
    const float x = static_cast<float>(n) / 100.0f;
    for (const float v : {x, std::nextafter(x, -kFloatMax), std::nextafter(x, kFloatMax)}) {
      const Values values{n, v, -v, static_cast<std::int16_t>(n)};
      ASSERT_EQ(planned(Row::Location, values), walked(Row::Location, values)) << n;
      ASSERT_EQ(planned(Row::Both, values), walked(Row::Both, values)) << n;
    }
  }
}

// Latitudes and longitudes from -100 to 100 and the halves around the F6.2 range.
float random_degrees(std::mt19937& rng) {
  return testing_support::random_finite_real(rng, {200000, 100000, 1000.0f, 120000, 11000});
}

TEST(GridpointRowsRandom, AreTheWalksCharacters) {
  std::mt19937 rng(19950321);
  for (int k = 0; k < 300000; ++k) {
    Values v;
    // Mostly the numbers a table has, sometimes any.
    v.number = rng() % 10 == 0 ? static_cast<std::int32_t>(rng()) : static_cast<std::int32_t>(rng() % 14000);
    v.latitude = random_degrees(rng);
    v.longitude = random_degrees(rng);
    v.depth = static_cast<std::int16_t>(rng() % 2 == 0 ? static_cast<std::int32_t>(rng() % 65536) - 32768
                                                       : static_cast<std::int32_t>(rng() % 420) - 10);
    const Row row = static_cast<Row>(rng() % 4);
    ASSERT_EQ(planned(row, v), walked(row, v)) << k;
  }
}

// Not finite: the same fatal report as the walk, in either field.
TEST(GridpointRowFaults, NotFiniteIsTheWalksFatalError) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Values cases[] = {{1, nan, 1.0f, 5}, {2, 1.0f, -inf, 5}, {3, inf, nan, 5}};
  for (const Row row : {Row::Scratch, Row::Location, Row::Both}) {
    for (const Values& v : cases) {
      testing_support::expect_fatal_as_walk(planned_row(row), row_values(row, v),
                                            "Real value not finite in I or F field");
    }
  }
}

// ---- the scratch lines read back ---------------------------------------------------

// What an item holds before the read; a bad field leaves it so from there on.
constexpr std::int32_t kUnreadNumber = -7;
constexpr float kUnreadReal = -7.0f;

struct ReadBack {
  int status = -1;
  std::string err;
  bool read = false;
  std::int32_t number = kUnreadNumber;
  float latitude = kUnreadReal, longitude = kUnreadReal;
};

// Reads the file's first line as the scratch file's, then names the unit in
// a report, which shows the column the read left.
ReadBack read_back(const std::string& bytes) {
  ScratchDir dir;
  write_file(dir.file("SCRATCH.TMP"), bytes);
  ReadBack r;
  const auto o = testing_support::run_in_process(dir, [&] {
    static const lake::Layout layout(gridpull::layouts::kScratchLine);
    if (!lake::open_existing(25, "SCRATCH.TMP")) return;
    lake::read(25, layout, {r.number, r.latitude, r.longitude});
    r.read = true;
    lake::detail::fatal_with(lake::ErrorKind::ReadFailed, lake::detail::report_of(*lake::detail::find_unit(25), lake::detail::RecordPart::Shown),
                             std::source_location::current());
  });
  r.status = o.status;
  r.err = testing_support::without_line_ends(o.err);
  return r;
}

enum class Ends : std::uint8_t { AfterTheRead, BadField, EndOfFile };

// The items after the read: all of them, or those before a bad field with
// the rest unread.
struct ReadCase {
  const char* name;
  const char* bytes;
  Ends ends;
  int column;  // where the read left the line, or met the bad field
  std::int32_t number = kUnreadNumber;
  float latitude = kUnreadReal, longitude = kUnreadReal;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ScratchLineReadBack : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScratchLineReadBack, IsTheReadersReadWithItsFaults) {
  const ReadCase& c = GetParam();
  const ReadBack r = read_back(c.bytes);
  EXPECT_EQ(r.status, 4);
  const lake::ErrorKind kind = c.ends == Ends::BadField    ? lake::ErrorKind::BadField
                               : c.ends == Ends::EndOfFile ? lake::ErrorKind::EndOfFile
                                                           : lake::ErrorKind::ReadFailed;
  std::string report(lake::message_of(kind));
  report += ", FILE=SCRATCH.TMP, UNIT=25, RECORD=1, COLUMN=";
  report += std::to_string(c.column);
  EXPECT_NE(r.err.find(report), std::string::npos) << r.err;
  EXPECT_EQ(r.read, c.ends == Ends::AfterTheRead);
  EXPECT_EQ(r.number, c.number);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(r.latitude), std::bit_cast<std::uint32_t>(c.latitude)) << r.latitude;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(r.longitude), std::bit_cast<std::uint32_t>(c.longitude)) << r.longitude;
}

const ReadCase kReadCases[] = {
    {"AsWritten", "    1 47.73-87.50\r\n", Ends::AfterTheRead, 17, 1, 47.73f, -87.50f},
    {"PositiveLongitude", "    1 47.25 88.50\r\n", Ends::AfterTheRead, 17, 1, 47.25f, 88.5f},
    {"Widest", "13000-99.99999.99\r\n", Ends::AfterTheRead, 17, 13000, -99.99f, 999.99f},
    {"LeadingZeros", "00001 00.50-00.50\r\n", Ends::AfterTheRead, 17, 1, 0.5f, -0.5f},
    {"MinusZero", "   -0 -0.00  0.00\r\n", Ends::AfterTheRead, 17, 0, -0.0f, 0.0f},
    {"NoLineEndAtTheEnd", "    2  1.00  2.00", Ends::AfterTheRead, 17, 2, 1.0f, 2.0f},
    {"NumberAsterisks", "***** 47.73-87.50\r\n", Ends::BadField, 0},
    // The fields before the bad one are taken.
    {"LatitudeAsterisks", "    1****** 87.50\r\n", Ends::BadField, 5, 1},
    {"AsterisksToTheLineEnd", "    1******\r\n", Ends::BadField, 5, 1},
    {"LongitudeAsterisks", "    1 47.73******\r\n", Ends::BadField, 11, 1, 47.73f},
    {"PlusSign", "   +1 +1.00  2.00\r\n", Ends::AfterTheRead, 17, 1, 1.0f, 2.0f},
    {"BlankInsideTheNumber", "  1 2  1.00  2.00\r\n", Ends::AfterTheRead, 17, 12, 1.0f, 2.0f},
    {"Exponent", "    1 1.5E1  2.00\r\n", Ends::AfterTheRead, 17, 1, 15.0f, 2.0f},
    // No point: the last two digits are decimals.
    {"NoPoint", "    1  1.00   200\r\n", Ends::AfterTheRead, 17, 1, 1.0f, 2.0f},
    {"PointImplied", "    2   450   885\r\n", Ends::AfterTheRead, 17, 2, 4.5f, 8.85f},
    {"MinusAlone", "    -  1.00  2.00\r\n", Ends::BadField, 0},
    {"Commas", "1,2.5,-3,\r\n", Ends::AfterTheRead, 9, 1, 2.5f, -0.03f},
    {"CommasEndFields", "1,2.5,3\r\n", Ends::AfterTheRead, 7, 1, 2.5f, 0.03f},
    {"CommasEndFieldsPointGiven", "1,2.5,3.\r\n", Ends::AfterTheRead, 8, 1, 2.5f, 3.0f},
    {"Shorter", "    1  1.00  2.0\r\n", Ends::AfterTheRead, 16, 1, 1.0f, 2.0f},
    // Columns past the line's end read as blanks.
    {"ShortLineReadsBlanks", "    1 47.25\r\n", Ends::AfterTheRead, 11, 1, 47.25f, 0.0f},
    {"Empty", "\r\n", Ends::AfterTheRead, 0, 0, 0.0f, 0.0f},
    {"LetterInTheNumber", "    x  1.00  2.00\r\n", Ends::BadField, 0},
    {"NoLine", "", Ends::EndOfFile, 0},
};

INSTANTIATE_TEST_SUITE_P(Lines, ScratchLineReadBack, ::testing::ValuesIn(kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

// GRIDPULL's gridpoint rows (the scratch file's lines, the location and/or
// bathymetry table) edited by the row editor, each against the general
// layout walk with the same layout and values; and the scratch lines read
// back, against the general reader.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <source_location>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "common/format.h"
#include "common/io.h"
#include "common/layout.h"
#include "gridpull/row_editor.h"
#include "support/in_process.h"
#include "support/random_reals.h"
#include "support/run_binary.h"

namespace {

using testing_support::ScratchDir;
using testing_support::write_file;

enum class Row : std::uint8_t { Location, Both, Bathymetry };

class OneLine : public lake::LineSink {
 public:
  void line(std::string_view chars, bool) override {
    text = std::string(chars);
    ++count;
  }
  std::string text;
  int count = 0;
};

const lake::Layout& layout_of(Row row) {
  static const lake::Layout location(gridpull::kLocationRowLayout);
  static const lake::Layout both(gridpull::kBothRowLayout);
  static const lake::Layout bathymetry(gridpull::kBathymetryRowLayout);
  switch (row) {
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

std::string walked(Row row, const Values& v, std::source_location here = std::source_location::current()) {
  std::vector<lake::Value> values{lake::Value(v.number)};
  if (row != Row::Bathymetry) {
    values.emplace_back(v.latitude);
    values.emplace_back(v.longitude);
  }
  if (row != Row::Location) values.emplace_back(v.depth);
  OneLine sink;
  lake::walk_write(layout_of(row), values, sink, here);
  EXPECT_EQ(sink.count, 1);
  return sink.text;
}

std::string fast(Row row, const Values& v, std::source_location here = std::source_location::current()) {
  char room[gridpull::kGridpointRowRoom];
  std::memset(room, '#', sizeof room);
  std::size_t length = 0;
  switch (row) {
    case Row::Location:
      length = gridpull::edit_location_row(room, v.number, v.latitude, v.longitude, here);
      break;
    case Row::Both:
      length = gridpull::edit_both_row(room, v.number, v.latitude, v.longitude, v.depth, here);
      break;
    case Row::Bathymetry:
      length = gridpull::edit_bathymetry_row(room, v.number, v.depth);
      break;
  }
  // The two bytes the line end takes are left to it.
  EXPECT_LE(length + 2, sizeof room);
  return std::string(room, length);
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
  EXPECT_EQ(fast(c.row, c.values), walked(c.row, c.values));
  EXPECT_EQ(fast(c.row, c.values), c.expected);
}

const RowCase kRowCases[] = {
    {"LakeSuperior", Row::Location, {1, 47.7312f, -87.5049f, 0}, "    1 47.73-87.50"},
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
      ASSERT_EQ(fast(Row::Location, values), walked(Row::Location, values)) << n;
      ASSERT_EQ(fast(Row::Both, values), walked(Row::Both, values)) << n;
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
    const Row row = static_cast<Row>(rng() % 3);
    ASSERT_EQ(fast(row, v), walked(row, v)) << k;
  }
}

// Not finite: the same fatal report as the walk, in either field.
TEST(GridpointRowFaults, NotFiniteIsTheWalksFatalError) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Values cases[] = {{1, nan, 1.0f, 5}, {2, 1.0f, -inf, 5}, {3, inf, nan, 5}};
  for (const Row row : {Row::Location, Row::Both}) {
    for (const Values& v : cases) {
      const std::source_location here = std::source_location::current();
      ScratchDir dir;
      const auto walk = testing_support::run_in_process(dir, [&] { walked(row, v, here); });
      const auto edited = testing_support::run_in_process(dir, [&] { fast(row, v, here); });
      EXPECT_EQ(walk.status, 4);
      EXPECT_EQ(edited.status, walk.status);
      EXPECT_EQ(edited.err, walk.err);
      EXPECT_NE(walk.err.find("Real value not finite in I or F field"), std::string::npos) << walk.err;
    }
  }
}

// ---- the scratch lines read back ---------------------------------------------------

// Every text of a width-w field made of blanks, an optional "-" and digits,
// the last d of them after a point: the fields the fast reader takes.
std::vector<std::string> field_texts(std::size_t w, std::size_t d) {
  std::vector<std::string> texts;
  const std::size_t body = d > 0 ? w - 1 : w;  // the digits' columns
  for (std::size_t digits = d + 1; digits <= body; ++digits) {
    for (const bool minus : {false, true}) {
      if (digits + (minus ? 1 : 0) > body) continue;
      std::uint64_t count = 1;
      for (std::size_t k = 0; k < digits; ++k) count *= 10;
      for (std::uint64_t v = 0; v < count; ++v) {
        std::string ds(digits, '0');
        std::uint64_t rest = v;
        for (std::size_t k = digits; k-- > 0; rest /= 10) ds[k] = static_cast<char>('0' + rest % 10);
        // Built by appends: g++ 12's -Wrestrict misfires on std::string's
        // insert and operator+ here in an optimised build.
        std::string t(w - digits - (d > 0 ? 1 : 0) - (minus ? 1 : 0), ' ');
        if (minus) t += '-';
        t.append(ds, 0, digits - d);
        if (d > 0) {
          t += '.';
          t.append(ds, digits - d, d);
        }
        texts.push_back(t);
      }
    }
  }
  return texts;
}

struct Parsed {
  bool ok = false;
  std::int32_t number = -7;
  float latitude = -7.0f, longitude = -7.0f;
};

bool same(const Parsed& a, const Parsed& b) {
  return a.ok == b.ok && a.number == b.number && std::bit_cast<std::uint32_t>(a.latitude) == std::bit_cast<std::uint32_t>(b.latitude) &&
         std::bit_cast<std::uint32_t>(a.longitude) == std::bit_cast<std::uint32_t>(b.longitude);
}

Parsed general_parse(const std::string& line) {
  static const lake::Layout layout(gridpull::kScratchLineLayout);
  Parsed p;
  const std::array<lake::Item, 3> items = {p.number, p.latitude, p.longitude};
  p.ok = lake::parse_line(line, layout, items).ok;
  return p;
}

Parsed fast_parse(const std::string& line) {
  Parsed p;
  p.ok = gridpull::parse_scratch_line(line, p.number, p.latitude, p.longitude);
  return p;
}

TEST(ScratchLineParse, EveryRealTextIsTheReaders) {
  const std::vector<std::string> texts = field_texts(6, 2);
  ASSERT_EQ(texts.size(), 122000u);  // -99.99 to 999.99, with and without leading zeros
  for (const std::string& t : texts) {
    for (const std::string& line : {"    1" + t + " -0.01", "13000999.99" + t}) {
      const Parsed fast = fast_parse(line);
      ASSERT_TRUE(fast.ok) << '"' << line << '"';
      ASSERT_TRUE(same(fast, general_parse(line))) << '"' << line << '"';
    }
  }
}

TEST(ScratchLineParse, EveryIntegerTextIsTheReaders) {
  const std::vector<std::string> texts = field_texts(5, 0);
  ASSERT_EQ(texts.size(), 122220u);
  for (const std::string& t : texts) {
    const std::string line = t + " 47.73-87.50";
    const Parsed fast = fast_parse(line);
    ASSERT_TRUE(fast.ok) << '"' << line << '"';
    ASSERT_TRUE(same(fast, general_parse(line))) << '"' << line << '"';
  }
}

// Lines from fields of the fast form and from any characters the fields
// may hold: the fast reader takes a line only as the general one reads it.
TEST(ScratchLineParse, RandomLinesAreTheReaders) {
  const std::vector<std::string> reals = field_texts(6, 2);
  const std::vector<std::string> integers = field_texts(5, 0);
  constexpr std::string_view kChars = " -+.0123456789*,Ee";
  std::mt19937 rng(20010911);
  int taken = 0;
  for (int k = 0; k < 300000; ++k) {
    std::string line = integers[rng() % integers.size()] + reals[rng() % reals.size()] + reals[rng() % reals.size()];
    // Now and then a character changed, one dropped or one added.
    switch (rng() % 8) {
      case 0:
        line[rng() % line.size()] = kChars[rng() % kChars.size()];
        break;
      case 1:
        line.erase(rng() % line.size(), 1);
        break;
      case 2:
        line.insert(rng() % (line.size() + 1), 1, kChars[rng() % kChars.size()]);
        break;
      default:
        break;
    }
    const Parsed fast = fast_parse(line);
    if (!fast.ok) continue;
    ++taken;
    ASSERT_TRUE(same(fast, general_parse(line))) << '"' << line << '"';
  }
  EXPECT_GT(taken, 200000);
}

struct ReadBack {
  int status = -1;
  std::string err;
  Parsed values;
};

// Reads the file's first line as the scratch file's, then names the unit in
// a report, which shows the column the read left.
ReadBack read_back(const std::string& bytes, bool fast, std::source_location here) {
  ScratchDir dir;
  write_file(dir.file("SCRATCH.TMP"), bytes);
  ReadBack r;
  Parsed& v = r.values;
  const auto o = testing_support::run_in_process(dir, [&] {
    static const lake::Layout layout(gridpull::kScratchLineLayout);
    if (!lake::open_existing(25, "SCRATCH.TMP")) return;
    if (fast) {
      gridpull::read_scratch_line(25, v.number, v.latitude, v.longitude, here);
    } else {
      lake::read(25, layout, {v.number, v.latitude, v.longitude}, lake::OnBadField::Fatal, here);
    }
    v.ok = true;
    lake::fatal_unit(lake::ErrorKind::ReadFailed, 25, true, false, here);
  });
  r.status = o.status;
  r.err = o.err;
  return r;
}

enum class Ends : std::uint8_t { AfterTheRead, BadField, EndOfFile };

struct ReadCase {
  const char* name;
  const char* bytes;
  bool fast;  // of the form the fast reader takes
  Ends ends = Ends::AfterTheRead;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ScratchLineReadBack : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScratchLineReadBack, IsTheReadersReadWithItsFaults) {
  const ReadCase& c = GetParam();
  const std::string line(c.bytes, std::string_view(c.bytes).find('\r') == std::string_view::npos
                                      ? std::strlen(c.bytes)
                                      : std::string_view(c.bytes).find('\r'));
  EXPECT_EQ(fast_parse(line).ok, c.fast);
  const std::source_location here = std::source_location::current();
  const ReadBack general = read_back(c.bytes, false, here);
  const ReadBack fast = read_back(c.bytes, true, here);
  EXPECT_EQ(fast.status, 4);
  EXPECT_EQ(fast.status, general.status);
  EXPECT_EQ(fast.err, general.err);
  const lake::ErrorKind kind = c.ends == Ends::BadField    ? lake::ErrorKind::BadField
                               : c.ends == Ends::EndOfFile ? lake::ErrorKind::EndOfFile
                                                           : lake::ErrorKind::ReadFailed;
  EXPECT_NE(testing_support::without_line_ends(fast.err)
                .find(std::string(lake::message_of(kind)) + ", FILE=SCRATCH.TMP, UNIT=25, RECORD=1, COLUMN="),
            std::string::npos)
      << fast.err;
  EXPECT_EQ(fast.values.ok, c.ends == Ends::AfterTheRead);
  EXPECT_TRUE(same(fast.values, general.values));
}

const ReadCase kReadCases[] = {
    {"AsWritten", "    1 47.73-87.50\r\n", true},
    {"Widest", "13000-99.99999.99\r\n", true},
    {"LeadingZeros", "00001 00.50-00.50\r\n", true},
    {"MinusZero", "   -0 -0.00  0.00\r\n", true},
    {"NoLineEndAtTheEnd", "    2  1.00  2.00", true},
    {"NumberAsterisks", "***** 47.73-87.50\r\n", false, Ends::BadField},
    {"LatitudeAsterisks", "    1****** 87.50\r\n", false, Ends::BadField},
    {"LongitudeAsterisks", "    1 47.73******\r\n", false, Ends::BadField},
    {"PlusSign", "   +1 +1.00  2.00\r\n", false},
    {"BlankInsideTheNumber", "  1 2  1.00  2.00\r\n", false},
    {"BlankAfterTheDigits", "    1  1.5   2.00\r\n", false},
    {"Exponent", "    1 1.5E1  2.00\r\n", false},
    {"NoPoint", "    1  1.00   200\r\n", false},
    {"ThreeDecimals", "    1 1.000  2.00\r\n", false},
    {"MinusAlone", "    -  1.00  2.00\r\n", false, Ends::BadField},
    {"NoDigitBeforeThePoint", "    1  -.50  2.00\r\n", false},
    {"Commas", "1,2.5,-3,\r\n", false},
    {"Shorter", "    1  1.00  2.0\r\n", false},
    {"Longer", "    1  1.00  2.00 \r\n", false},
    {"LongerWithCommas", "    1,  46.50,  -84.25\r\n", false},
    {"Empty", "\r\n", false},
    {"LetterInTheNumber", "    x  1.00  2.00\r\n", false, Ends::BadField},
    {"NoLine", "", false, Ends::EndOfFile},
};

INSTANTIATE_TEST_SUITE_P(Lines, ScratchLineReadBack, ::testing::ValuesIn(kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

// The fast paths of the rows that make up nearly all of the output files,
// each against the general layout walk with the same layout and values:
// GRIDPULL's water temperature and ice cover rows, DEPTHNORM's depth rows,
// and the lines a LineWriter builds straight in a file's block.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <random>
#include <source_location>
#include <string>
#include <vector>

#include "common/checked.h"
#include "common/fatal.h"
#include "common/format.h"
#include "common/io.h"
#include "common/layout.h"
#include "depthnorm/depth_row.h"
#include "gridpull/row_editor.h"
#include "support/in_process.h"
#include "support/random_reals.h"
#include "support/run_binary.h"

namespace {

using gridpull::RowKind;
using gridpull::ValueRowEditor;
using testing_support::read_file;
using testing_support::ScratchDir;

class OneLine : public lake::LineSink {
 public:
  void line(std::string_view chars, bool) override {
    text = std::string(chars);
    ++count;
  }
  std::string text;
  int count = 0;
};

std::string walked(const lake::Layout& layout, const std::vector<lake::Value>& values,
                   std::source_location here = std::source_location::current()) {
  OneLine sink;
  lake::walk_write(layout, values, sink, here);
  EXPECT_EQ(sink.count, 1);
  return sink.text;
}

// ---- GRIDPULL's value rows ------------------------------------------------------

const lake::Layout& row_layout(RowKind kind) {
  static const lake::Layout temperature(gridpull::kTemperatureRowLayout);
  static const lake::Layout ice(gridpull::kIceRowLayout);
  return kind == RowKind::Temperature ? temperature : ice;
}

// The row as the walk made it from the value table: hundredths / 100 as a
// 32-bit real under F6.2, or the percentage under I6.
std::string walked_row(RowKind kind, std::int32_t row, const std::vector<std::int16_t>& values) {
  std::vector<lake::Value> line{lake::Value(row)};
  for (const std::int16_t v : values) {
    if (kind == RowKind::Temperature) {
      line.emplace_back(lake::to_real32(lake::fdiv(v, 100)));
    } else {
      line.emplace_back(v);
    }
  }
  return walked(row_layout(kind), line);
}

std::string fast_row(RowKind kind, std::int32_t row, const std::vector<std::int16_t>& values) {
  ValueRowEditor editor(kind);
  return std::string(editor.edit(row, values));
}

constexpr std::int16_t kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t kMax16 = std::numeric_limits<std::int16_t>::max();

struct ValueRowCase {
  const char* name;
  RowKind kind;
  std::int32_t row;
  std::vector<std::int16_t> values;
  const char* expected;
};

void PrintTo(const ValueRowCase& c, std::ostream* os) { *os << c.name; }

class ValueRows : public ::testing::TestWithParam<ValueRowCase> {};

TEST_P(ValueRows, AreTheWalksCharacters) {
  const ValueRowCase& c = GetParam();
  EXPECT_EQ(fast_row(c.kind, c.row, c.values), walked_row(c.kind, c.row, c.values));
  EXPECT_EQ(fast_row(c.kind, c.row, c.values), c.expected);
}

const ValueRowCase kValueRowCases[] = {
    {"ZeroAndHundredths", RowKind::Temperature, 1, {0, 1, -1, 5, -5, 50, -50}, "    1   0.00  0.01 -0.01  0.05 -0.05  0.50 -0.50"},
    {"NoValueAndIce", RowKind::Temperature, 12, {-9999, -99}, "   12 -99.99 -0.99"},
    {"WidestThatFit", RowKind::Temperature, 13000, {-9998, 9999, 32767}, "13000 -99.98 99.99327.67"},
    {"AsterisksFromMinus100Down", RowKind::Temperature, 2, {-10000, -10001, kMin16},
     "    2 ******************"},
    {"ElevenDays", RowKind::Temperature, 99, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
     "   99   0.01  0.02  0.03  0.04  0.05  0.06  0.07  0.08  0.09  0.10  0.11"},
    {"NoDays", RowKind::Temperature, 7, {}, "    7"},  // 1X makes a blank only before a character
    {"RowNumberAsterisks", RowKind::Temperature, 100000, {100}, "*****   1.00"},
    {"RowNumberZeroAndNegative", RowKind::Ice, 0, {0}, "    0      0"},
    {"RowNumberNegative", RowKind::Ice, -1234, {0}, "-1234      0"},
    {"Percentages", RowKind::Ice, 345, {0, 10, 50, 90, 100}, "  345      0    10    50    90   100"},
    {"Int16Ends", RowKind::Ice, 1, {kMin16, kMax16, -1}, "    1 -32768 32767    -1"},
};

INSTANTIATE_TEST_SUITE_P(Edges, ValueRows, ::testing::ValuesIn(kValueRowCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Rows come one after another through one editor, the numbers counted on.
TEST(ValueRowsRandom, AreTheWalksCharacters) {
  for (const RowKind kind : {RowKind::Temperature, RowKind::Ice}) {
    SCOPED_TRACE(kind == RowKind::Temperature ? "temperature" : "ice");
    std::mt19937 rng(20240607);
    ValueRowEditor editor(kind);
    int compared = 0;
    std::int32_t row = 0;
    while (compared < 300000) {
      // Mostly the next row; sometimes a jump, as a new day group starts again at 1.
      const unsigned pick = rng() % 100;
      row = pick == 0 ? 1 : pick == 1 ? static_cast<std::int32_t>(rng() % 120000) - 1000 : row + 1;
      std::vector<std::int16_t> values(1 + rng() % gridpull::kGroupDays);
      for (std::int16_t& v : values) {
        // Whole range, and the narrow one real data keep to.
        v = static_cast<std::int16_t>(rng() % 2 == 0 ? static_cast<std::int32_t>(rng() % 65536) - 32768
                                                     : static_cast<std::int32_t>(rng() % 4000) - 1000);
      }
      ASSERT_EQ(std::string(editor.edit(row, values)), walked_row(kind, row, values)) << "row " << row;
      compared += static_cast<int>(values.size());
    }
  }
}

// Every 16-bit value once: the field texts are the general edit's.
TEST(ValueRowFields, EveryValueIsTheWalks) {
  for (const RowKind kind : {RowKind::Temperature, RowKind::Ice}) {
    for (std::int32_t v = kMin16; v <= kMax16; ++v) {
      const auto value = static_cast<std::int16_t>(v);
      const std::string walk = walked_row(kind, 1, {value}).substr(ValueRowEditor::kNumberWidth + 1);
      ASSERT_EQ(fast_row(kind, 1, {value}).substr(ValueRowEditor::kNumberWidth + 1), walk) << v;
    }
  }
}

// ---- DEPTHNORM's depth rows -----------------------------------------------------

std::string walked_depth_row(std::int32_t depth, const std::vector<float>& temperatures,
                             std::source_location here = std::source_location::current()) {
  static const lake::Layout layout(depthnorm::kDepthRowLayout);
  std::vector<lake::Value> line{lake::Value(depth)};
  for (const float t : temperatures) line.emplace_back(t);
  return walked(layout, line, here);
}

std::string fast_depth_row(std::int32_t depth, const std::vector<float>& temperatures,
                           std::source_location here = std::source_location::current()) {
  depthnorm::DepthRowRoom room;
  return std::string(room.data(), depthnorm::edit_depth_row(room, depth, temperatures, here));
}

struct DepthRowCase {
  const char* name;
  std::int32_t depth;
  std::vector<float> temperatures;
  const char* expected;
};

void PrintTo(const DepthRowCase& c, std::ostream* os) { *os << c.name; }

class DepthRows : public ::testing::TestWithParam<DepthRowCase> {};

TEST_P(DepthRows, AreTheWalksCharacters) {
  const DepthRowCase& c = GetParam();
  EXPECT_EQ(fast_depth_row(c.depth, c.temperatures), walked_depth_row(c.depth, c.temperatures));
  EXPECT_EQ(fast_depth_row(c.depth, c.temperatures), c.expected);
}

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

const DepthRowCase kDepthRowCases[] = {
    // 0.125 and 0.375 are halves of a hundredth exactly: away from zero.
    {"Halves", 0, {0.125f, -0.125f, 0.375f, -0.375f, 2.5f, 0.005f}, "  0 |   0.13 -0.13  0.38 -0.38  2.50  0.00"},
    {"RoundsToMinusZero", 1, {-0.0f, -0.004f, -0.00499f, -kDenormal, kDenormal}, "  1 |   0.00  0.00  0.00  0.00  0.00"},
    {"NegativeEdge", 2, {-99.99f, -99.994f, -99.995f, -100.0f, -1000.0f}, "  2 | -99.99-99.99******************"},
    // 999.995f is just below the half.
    {"PositiveEdge", 3, {999.99f, 999.994f, 999.995f, 1000.0f, 1e10f}, "  3 | 999.99999.99999.99************"},
    {"Extremes", 4, {kFloatMax, -kFloatMax, std::numeric_limits<float>::min()}, "  4 | ************  0.00"},
    {"TwelveDays", 499, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     "499 |   1.00  2.00  3.00  4.00  5.00  6.00  7.00  8.00  9.00 10.00 11.00 12.00"},
    {"OneDay", 10, {3.14159f}, " 10 |   3.14"},
    {"DepthAsterisks", 1000, {1.0f}, "*** |   1.00"},
    {"DepthNegative", -99, {1.0f}, "-99 |   1.00"},
    {"NoDays", 5, {}, "  5 | "},
};

INSTANTIATE_TEST_SUITE_P(Edges, DepthRows, ::testing::ValuesIn(kDepthRowCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Lake temperatures from -200.00 to 1099.99 and the halves around them.
float random_temperature(std::mt19937& rng) {
  return testing_support::random_finite_real(rng, {130000, 20000, 100.0f, 220000, 20000});
}

TEST(DepthRowsRandom, AreTheWalksCharacters) {
  std::mt19937 rng(19870412);
  int compared = 0;
  while (compared < 300000) {
    const auto depth = static_cast<std::int32_t>(rng() % 1200) - 100;
    std::vector<float> temperatures(1 + rng() % depthnorm::kDepthRowDays);
    for (float& t : temperatures) t = random_temperature(rng);
    ASSERT_EQ(fast_depth_row(depth, temperatures), walked_depth_row(depth, temperatures)) << "depth " << depth;
    compared += static_cast<int>(temperatures.size());
  }
}

// Not finite: the same fatal report as the walk, wherever the value stands.
TEST(DepthRowFaults, NotFiniteIsTheWalksFatalError) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::vector<float>> rows = {{nan}, {1.0f, 2.0f, -inf}, {inf, 1.0f}, {1.0f, nan, 3.0f}};
  for (const std::vector<float>& temperatures : rows) {
    const std::source_location here = std::source_location::current();
    ScratchDir dir;
    const auto walk = testing_support::run_in_process(dir, [&] { walked_depth_row(5, temperatures, here); });
    const auto fast = testing_support::run_in_process(dir, [&] { fast_depth_row(5, temperatures, here); });
    EXPECT_EQ(walk.status, 4);
    EXPECT_EQ(fast.status, walk.status);
    EXPECT_EQ(fast.err, walk.err);
    EXPECT_NE(walk.err.find("Real value not finite in I or F field"), std::string::npos) << walk.err;
  }
}

// ---- lines built in the block -------------------------------------------------------

// Lines of many lengths, so that they end anywhere in a block and cross
// block ends; n is the line's index.
std::string line_text(int n) { return std::string(static_cast<std::size_t>(n * 7919 % 301), static_cast<char>('a' + n % 26)); }

void write_with_line_writer(int unit, int count, std::source_location here) {
  lake::LineWriter out(unit, here);
  for (int n = 0; n < count; ++n) {
    const std::string text = line_text(n);
    char* room = out.begin_line(text.size() + 2);
    std::memcpy(room, text.data(), text.size());
    out.end_line(text.size());
  }
}

void write_with_messages(int unit, int count, std::source_location here) {
  for (int n = 0; n < count; ++n) lake::message(unit, {line_text(n)}, here);
}

TEST(LineWriter, GivesTheBytesOfMessageLines) {
  ScratchDir dir;
  const auto o = testing_support::run_in_process(dir, [] {
    lake::replace_output_file(12, "FAST.TXT");
    lake::replace_output_file(13, "PLAIN.TXT");
    const std::source_location here = std::source_location::current();
    write_with_line_writer(12, 3000, here);
    write_with_messages(13, 3000, here);
    // Lines of both kinds after each other in one file.
    lake::message(12, {"last"});
    write_with_line_writer(12, 1, here);
    lake::message(13, {"last"});
    write_with_messages(13, 1, here);
  });
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string fast = read_file(dir.file("FAST.TXT"));
  EXPECT_GT(fast.size(), 4u * 65536u);
  EXPECT_TRUE(fast == read_file(dir.file("PLAIN.TXT")));
}

TEST(LineWriter, NeedsAnOpenTextFile) {
  ScratchDir dir;
  const auto o = testing_support::run_in_process(dir, [] { lake::LineWriter out(12); });
  EXPECT_EQ(o.status, 4);
  EXPECT_NE(o.err.find("Write error, FILE=SCRATCH, UNIT=12"), std::string::npos) << o.err;
}

// A full disk: the same report (line and column where the block was full)
// and the same bytes on disk as with message lines.
class LineWriterFullDisk : public ::testing::TestWithParam<rlim_t> {
 protected:
  void SetUp() override { ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0); }
  void TearDown() override { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  // Both kinds of lines report the same place: the line of this call.
  testing_support::InProcessResult run_limited(ScratchDir& dir, void (*lines)(int, int, std::source_location)) {
    rlimit l = saved_;
    l.rlim_cur = GetParam();
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &l), 0);
    const auto o = testing_support::run_in_process(dir, [&] {
      lake::replace_output_file(12, "OUT.TXT");
      lines(12, 3000, std::source_location::current());
    });
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    return o;
  }

 private:
  rlimit saved_{};
};

TEST_P(LineWriterFullDisk, FailsAsMessageLinesDo) {
  ScratchDir fast_dir, plain_dir;
  const auto fast = run_limited(fast_dir, write_with_line_writer);
  const auto plain = run_limited(plain_dir, write_with_messages);
  EXPECT_EQ(fast.status, 4);
  EXPECT_EQ(fast.status, plain.status);
  EXPECT_EQ(fast.err, plain.err);
  EXPECT_NE(fast.err.find("Write error: file too large, FILE=OUT.TXT, UNIT=12, RECORD="), std::string::npos) << fast.err;
  EXPECT_EQ(read_file(fast_dir.file("OUT.TXT")), read_file(plain_dir.file("OUT.TXT")));
}

INSTANTIATE_TEST_SUITE_P(Limits, LineWriterFullDisk, ::testing::Values(rlim_t{1000}, rlim_t{65536}, rlim_t{200000}));

}  // namespace

// Row plans against the layout walk with the same layout and values: the
// programs' value rows and depth rows over the edges of each field, every
// 16-bit value and random rows, the walk's faults, and the rows written
// straight into a file's block.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/checked.h"
#include "common/fatal.h"
#include "common/layout_io.h"
#include "common/layout.h"
#include "common/row_plan.h"
#include "common/text_file.h"
#include "depthnorm/layouts.h"
#include "gridpull/layouts.h"
#include "support/in_process.h"
#include "support/random_reals.h"
#include "support/run_binary.h"
#include "support/walk_and_plan.h"

namespace {

using lake::RowValue;
using testing_support::planned;
using testing_support::Planned;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::walked;

enum class Row : std::uint8_t { Temperature, Ice, Depth };

const Planned& planned_row(Row row) {
  static const Planned temperature(gridpull::layouts::kTemperatureRow);
  static const Planned ice(gridpull::layouts::kIceRow);
  static const Planned depth(depthnorm::layouts::kDepthRow);
  switch (row) {
    case Row::Temperature: return temperature;
    case Row::Ice: return ice;
    case Row::Depth: break;
  }
  return depth;
}

// The values as the programs give them: a value table entry as hundredths
// (water temperature) or as itself (ice cover), a temperature as a real.
std::vector<RowValue> row_values(Row row, std::int32_t number, const std::vector<std::int16_t>& entries,
                                 const std::vector<float>& reals = {}) {
  std::vector<RowValue> values{RowValue(number)};
  for (const std::int16_t v : entries) {
    values.push_back(row == Row::Temperature ? RowValue::hundredths(v) : RowValue(v));
  }
  for (const float t : reals) values.emplace_back(t);
  return values;
}

constexpr std::int16_t kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t kMax16 = std::numeric_limits<std::int16_t>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

struct RowCase {
  const char* name;
  Row row;
  std::int32_t number;
  std::vector<std::int16_t> entries;
  std::vector<float> reals;
  const char* expected;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class PlannedRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(PlannedRows, AreTheWalksCharacters) {
  const RowCase& c = GetParam();
  const Planned& p = planned_row(c.row);
  const std::vector<RowValue> values = row_values(c.row, c.number, c.entries, c.reals);
  EXPECT_EQ(planned(p.plan, values), walked(p.layout, values));
  EXPECT_EQ(planned(p.plan, values), c.expected);
}

const RowCase kRowCases[] = {
    {"ZeroAndHundredths", Row::Temperature, 1, {0, 1, -1, 5, -5, 50, -50}, {}, "    1   0.00  0.01 -0.01  0.05 -0.05  0.50 -0.50"},
    {"NoValueAndIce", Row::Temperature, 12, {-9999, -99}, {}, "   12 -99.99 -0.99"},
    {"WidestThatFit", Row::Temperature, 13000, {-9998, 9999, 32767}, {}, "13000 -99.98 99.99327.67"},
    {"AsterisksFromMinus100Down", Row::Temperature, 2, {-10000, -10001, kMin16}, {}, "    2 ******************"},
    {"ElevenDays", Row::Temperature, 99, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {},
     "   99   0.01  0.02  0.03  0.04  0.05  0.06  0.07  0.08  0.09  0.10  0.11"},
    {"NoDays", Row::Temperature, 7, {}, {}, "    7"},  // 1X makes a blank only before a character
    {"RowNumberAsterisks", Row::Temperature, 100000, {100}, {}, "*****   1.00"},
    {"RowNumberZeroAndNegative", Row::Ice, 0, {0}, {}, "    0      0"},
    {"RowNumberNegative", Row::Ice, -1234, {0}, {}, "-1234      0"},
    {"Percentages", Row::Ice, 345, {0, 10, 50, 90, 100}, {}, "  345      0    10    50    90   100"},
    {"Int16Ends", Row::Ice, 1, {kMin16, kMax16, -1}, {}, "    1 -32768 32767    -1"},
    // 0.125 and 0.375 are halves of a hundredth exactly: away from zero.
    {"Halves", Row::Depth, 0, {}, {0.125f, -0.125f, 0.375f, -0.375f, 2.5f, 0.005f}, "  0 |   0.13 -0.13  0.38 -0.38  2.50  0.00"},
    {"RoundsToMinusZero", Row::Depth, 1, {}, {-0.0f, -0.004f, -0.00499f, -kDenormal, kDenormal}, "  1 |   0.00  0.00  0.00  0.00  0.00"},
    {"NegativeEdge", Row::Depth, 2, {}, {-99.99f, -99.994f, -99.995f, -100.0f, -1000.0f}, "  2 | -99.99-99.99******************"},
    // 999.995f is just below the half.
    {"PositiveEdge", Row::Depth, 3, {}, {999.99f, 999.994f, 999.995f, 1000.0f, 1e10f}, "  3 | 999.99999.99999.99************"},
    {"Extremes", Row::Depth, 4, {}, {kFloatMax, -kFloatMax, std::numeric_limits<float>::min()}, "  4 | ************  0.00"},
    {"TwelveDays", Row::Depth, 499, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     "499 |   1.00  2.00  3.00  4.00  5.00  6.00  7.00  8.00  9.00 10.00 11.00 12.00"},
    {"OneDay", Row::Depth, 10, {}, {3.14159f}, " 10 |   3.14"},
    {"DepthAsterisks", Row::Depth, 1000, {}, {1.0f}, "*** |   1.00"},
    {"DepthNegative", Row::Depth, -99, {}, {1.0f}, "-99 |   1.00"},
    {"NoDaysAfterTheLiteral", Row::Depth, 5, {}, {}, "  5 | "},
};

INSTANTIATE_TEST_SUITE_P(Edges, PlannedRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Every 16-bit value once in each field of the programs' plans, as the
// fields' tables are first made and then read: the texts are the walk's.
TEST(PlannedRowFields, EveryValueIsTheWalks) {
  for (int pass = 0; pass < 2; ++pass) {
    for (std::int32_t v = kMin16; v <= kMax16; ++v) {
      const auto value = static_cast<std::int16_t>(v);
      for (const Row row : {Row::Temperature, Row::Ice}) {
        const Planned& p = planned_row(row);
        const std::vector<RowValue> values = row_values(row, v, {value, value});
        ASSERT_EQ(planned(p.plan, values), walked(p.layout, values)) << v;
      }
      // The same hundredth as a real, in the depth rows: the tables are shared.
      const float real = lake::to_real32(lake::checked_div(value, 100));
      const std::vector<RowValue> depth{RowValue(v), RowValue(real), RowValue::hundredths(value)};
      ASSERT_EQ(planned(planned_row(Row::Depth).plan, depth), walked(planned_row(Row::Depth).layout, depth)) << v;
    }
  }
}

// Lake temperatures from -200.00 to 1099.99 and the halves around them.
float random_temperature(std::mt19937& rng) {
  return testing_support::random_finite_real(rng, {130000, 20000, 100.0f, 220000, 20000});
}

TEST(PlannedRowsRandom, AreTheWalksCharacters) {
  std::mt19937 rng(20240607);
  for (const Row row : {Row::Temperature, Row::Ice, Row::Depth}) {
    const Planned& p = planned_row(row);
    int compared = 0;
    std::int32_t number = 0;
    while (compared < 300000) {
      // Mostly the next row; sometimes a jump, as a new day group starts again at 1.
      const unsigned pick = rng() % 100;
      number = pick == 0 ? 1 : pick == 1 ? static_cast<std::int32_t>(rng() % 120000) - 1000 : number + 1;
      const std::size_t count = rng() % (p.plan.fields());  // fewer values than fields, too
      std::vector<std::int16_t> entries;
      std::vector<float> reals;
      for (std::size_t k = 0; k < count; ++k) {
        if (row == Row::Depth) {
          reals.push_back(random_temperature(rng));
        } else {
          // Whole range, and the narrow one real data keep to.
          entries.push_back(static_cast<std::int16_t>(rng() % 2 == 0 ? static_cast<std::int32_t>(rng() % 65536) - 32768
                                                                     : static_cast<std::int32_t>(rng() % 4000) - 1000));
        }
      }
      const std::vector<RowValue> values = row_values(row, number, entries, reals);
      ASSERT_EQ(planned(p.plan, values), walked(p.layout, values)) << "row " << number;
      compared += static_cast<int>(count);
    }
  }
}

// Layouts of other shapes: literals before, between and after the fields,
// groups, nX at the end, wide fields without tables, integers under F and
// reals under I.
TEST(PlannedRowsRandom, OtherLayoutsAreTheWalks) {
  const char* const notations[] = {
      "'<', I2, 2X, 'a''b', 3(F5.2, '|'), 2X",
      "3X, I1, F4.1, F9.2, I8, I12, 2(1X, F3.0)",
      "2(I7, F8.2), ' end'",
      "'only text', 3X",
  };
  std::mt19937 rng(19870412);
  for (const char* notation : notations) {
    SCOPED_TRACE(notation);
    const Planned p(notation);
    for (int k = 0; k < 20000; ++k) {
      std::vector<RowValue> values(rng() % (p.plan.fields() + 1));
      for (RowValue& v : values) {
        switch (rng() % 4) {
          case 0: v = RowValue(static_cast<std::int16_t>(rng())); break;
          case 1: v = RowValue(static_cast<std::int32_t>(rng())); break;
          case 2: v = RowValue::hundredths(static_cast<std::int16_t>(rng())); break;
          default: v = RowValue(random_temperature(rng)); break;
        }
      }
      ASSERT_EQ(planned(p.plan, values), walked(p.layout, values)) << k;
    }
  }
}

TEST(RowPlans, RefuseWhatTheyCannotPlan) {
  for (const char* notation : {"I5, /, I5", "A5, I5", "I5, $", "(A)"}) {
    EXPECT_THROW(lake::RowPlan{notation}, std::logic_error) << notation;
  }
  // More values than fields: the walk would start a new line; a plan is one line.
  const Planned& p = planned_row(Row::Ice);
  EXPECT_THROW(planned(p.plan, row_values(Row::Ice, 1, std::vector<std::int16_t>(12, 0))), std::logic_error);
}

// Not finite: the same fatal report as the walk, wherever the value stands.
TEST(PlannedRowFaults, NotFiniteIsTheWalksFatalError) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::vector<float>> rows = {{nan}, {1.0f, 2.0f, -inf}, {inf, 1.0f}, {1.0f, nan, 3.0f}};
  const Planned& p = planned_row(Row::Depth);
  for (const std::vector<float>& temperatures : rows) {
    testing_support::expect_fatal_as_walk(p, row_values(Row::Depth, 5, {}, temperatures),
                                          "Real value not finite in I or F field");
  }
}

// ---- rows written into the block -----------------------------------------------------

// Rows of many lengths (0 to 11 values), so that they end anywhere in a block
// and cross block ends; n is the row's index.
std::vector<RowValue> row_of(int n) {
  std::vector<std::int16_t> entries(static_cast<std::size_t>(n * 7919 % 12));
  for (std::size_t k = 0; k < entries.size(); ++k) entries[k] = static_cast<std::int16_t>(n * 31 + static_cast<int>(k));
  return row_values(Row::Temperature, n, entries);
}

void write_planned(int unit, int count, std::source_location here) {
  for (int n = 0; n < count; ++n) lake::write(unit, planned_row(Row::Temperature).plan, row_of(n), here);
}

void write_walked(int unit, int count, std::source_location here) {
  for (int n = 0; n < count; ++n) {
    std::vector<lake::Value> line;
    for (const RowValue& v : row_of(n)) line.push_back(v.value());
    lake::write(unit, planned_row(Row::Temperature).layout, line, here);
  }
}

TEST(PlannedRowWrites, GiveTheBytesOfLayoutWrites) {
  ScratchDir dir;
  const auto o = testing_support::run_in_process(dir, [] {
    lake::replace_output_file(12, "PLAN.TXT");
    lake::replace_output_file(13, "WALK.TXT");
    const std::source_location here = std::source_location::current();
    write_planned(12, 9000, here);
    write_walked(13, 9000, here);
    // Rows of both kinds after each other in one file.
    lake::message(12, {"last"});
    write_planned(12, 1, here);
    lake::message(13, {"last"});
    write_walked(13, 1, here);
  });
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string plan = read_file(dir.file("PLAN.TXT"));
  EXPECT_GT(plan.size(), 4u * 65536u);
  EXPECT_TRUE(plan == read_file(dir.file("WALK.TXT")));
  // The console takes them too.
  const auto plan_screen = testing_support::run_in_process(dir, [] { write_planned(lake::kConsole, 30, {}); });
  const auto walk_screen = testing_support::run_in_process(dir, [] { write_walked(lake::kConsole, 30, {}); });
  EXPECT_EQ(plan_screen.status, 0);
  EXPECT_EQ(plan_screen.out, walk_screen.out);
  EXPECT_GT(plan_screen.out.size(), 1000u);
}

TEST(PlannedRowWrites, NeedAnOpenTextFile) {
  ScratchDir dir;
  const auto o = testing_support::run_in_process(dir, [] { write_planned(12, 1, std::source_location::current()); });
  EXPECT_EQ(o.status, 4);
  EXPECT_NE(o.err.find("Write error, FILE=SCRATCH, UNIT=12"), std::string::npos) << o.err;
}

// A full disk: the same report (line and column where the block was full)
// and the same bytes on disk as with layout writes.
class PlannedRowsFullDisk : public ::testing::TestWithParam<rlim_t> {
 protected:
  void SetUp() override { ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0); }
  void TearDown() override { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  // Both kinds of rows report the same place: the line of this call.
  testing_support::InProcessResult run_limited(ScratchDir& dir, void (*rows)(int, int, std::source_location)) {
    rlimit l = saved_;
    l.rlim_cur = GetParam();
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &l), 0);
    const auto o = testing_support::run_in_process(dir, [&] {
      lake::replace_output_file(12, "OUT.TXT");
      rows(12, 9000, std::source_location::current());
    });
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    return o;
  }

 private:
  rlimit saved_{};
};

TEST_P(PlannedRowsFullDisk, FailAsLayoutWritesDo) {
  ScratchDir plan_dir, walk_dir;
  const auto plan = run_limited(plan_dir, write_planned);
  const auto walk = run_limited(walk_dir, write_walked);
  EXPECT_EQ(plan.status, 4);
  EXPECT_EQ(plan.status, walk.status);
  EXPECT_EQ(plan.err, walk.err);
  EXPECT_NE(plan.err.find("Write error: file too large, FILE=OUT.TXT, UNIT=12, RECORD="), std::string::npos) << plan.err;
  EXPECT_EQ(read_file(plan_dir.file("OUT.TXT")), read_file(walk_dir.file("OUT.TXT")));
}

INSTANTIATE_TEST_SUITE_P(Limits, PlannedRowsFullDisk, ::testing::Values(rlim_t{1000}, rlim_t{65536}, rlim_t{200000}));

}  // namespace

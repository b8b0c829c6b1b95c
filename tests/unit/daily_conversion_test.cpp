/*
 * Checks how one-byte codes become hundredths of a degree or ice percentages, first one code at a
 * time and then over columns of a run state. Calls that may fault go through run_as_gridpull,
 * which hands back the status and error text of the run, while results come out through variables
 * captured by reference. The column tests fill a fresh state with codes and scale and offset
 * pairs, convert, and then look at the value table, including a row just past the count.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>

#include "common/fatal.h"
#include "gridpull/daily_pass.h"
#include "support/in_process.h"
#include "support/run_binary.h"

namespace {

using gridpull::decode_temperature;
using gridpull::ice_percentage;

using InProcess = testing_support::InProcessResult;
using testing_support::run_as_gridpull;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct DecodeCase {
  const char* name;
  // Kept as an int for readable tables and cast to one byte at the call, so it must lie in 0 to
  // 255.
  int code;
  // The expected value is (code - offset) / scale in hundredths: code 100 with offset 20 and scale
  // 4 gives 20 degrees, stored as 2000.
  float scale, offset;
  int hundredths;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, Hundredths) {
  const DecodeCase& c = GetParam();
  // No case expects 0, so a result that was never stored cannot pass.
  std::int16_t v = 0;
  ASSERT_EQ(run_as_gridpull([&] { v = decode_temperature(static_cast<std::uint8_t>(c.code), c.scale, c.offset); })
                .status,
            0);
  EXPECT_EQ(v, c.hundredths);
}

// Codes 0 to 10 give -9999 and 11 is the first temperature. The last two cases reach both ends of
// a 16-bit entry: 11 - 338.68 = -327.68 is stored as -32768.
INSTANTIATE_TEST_SUITE_P(
    Codes, Decode,
    ::testing::Values(
        // 11 / 8 = 1.375: the half goes up, away from zero.
        DecodeCase{"HalfUp", 11, 8, 0, 138},
        // (11 - 20) / 8 = -1.125: the half goes down, away from zero.
        DecodeCase{"HalfDown", 11, 8, 20, -113},
        DecodeCase{"NoValue", 0, 8, 0, -9999},
        DecodeCase{"IceClassTen", 10, 8, 0, -9999},
        DecodeCase{"IceClassOne", 1, 8, 0, -9999},
        DecodeCase{"LowestTemperatureCode", 11, 1, 0, 1100},
        DecodeCase{"HighestCode", 255, 1, 0, 25500},
        DecodeCase{"SubtractionFirst", 100, 4, 20, 2000},
        // Codes of 10 or less never reach the arithmetic.
        DecodeCase{"ScaleZeroUntouched", 10, 0, 0, -9999},
        DecodeCase{"NaNUntouched", 0, kNaN, kNaN, -9999},
        // 255 - (-72.67 as stored) is just under 327.67, the top of the table.
        DecodeCase{"TopOfTable", 255, 1, -72.67f, 32767},
        DecodeCase{"BottomOfTable", 11, 1, 338.68f, -32768}),
    [](const ::testing::TestParamInfo<DecodeCase>& i) { return std::string(i.param.name); });

struct FaultCase {
  const char* name;
  int code;
  float scale, offset;
  // Only the message of this kind is looked for in the report, not its place.
  lake::ErrorKind kind;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class DecodeFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DecodeFault, EndsTheRun) {
  const FaultCase& c = GetParam();
  const InProcess r =
      run_as_gridpull([&] { (void)decode_temperature(static_cast<std::uint8_t>(c.code), c.scale, c.offset); });
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find(lake::message_of(c.kind)), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DecodeFault,
    ::testing::Values(FaultCase{"ScaleZero", 11, 0, 0, lake::ErrorKind::FpDivZero},
                      FaultCase{"ScaleZeroCodeAtOffset", 12, 0, 12, lake::ErrorKind::FpInvalid},
                      FaultCase{"ScaleNaN", 11, kNaN, 0, lake::ErrorKind::FpInvalid},
                      FaultCase{"OffsetNaN", 11, 1, kNaN, lake::ErrorKind::FpInvalid},
                      FaultCase{"AboveTheTable", 255, 1, -72.68f, lake::ErrorKind::FpInvalid},
                      FaultCase{"BelowTheTable", 11, 1, 338.69f, lake::ErrorKind::FpInvalid}),
    [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

TEST(IcePercentage, EveryCode) {
  for (int b = 0; b <= 255; ++b) {
    // Classes 1 to 10 run downwards from 100 to 10 percent; code 0 and the temperature codes from
    // 11 up count as no ice.
    const int want = (b >= 1 && b <= 10) ? 110 - 10 * b : 0;
    EXPECT_EQ(ice_percentage(static_cast<std::uint8_t>(b)), want) << "code " << b;
  }
}

// A run state is large; one per test, on the heap.
std::unique_ptr<gridpull::RunState> fresh_state() { return std::make_unique<gridpull::RunState>(); }

TEST(TemperatureColumn, EachColumnWithItsOwnPair) {
  auto s = fresh_state();
  const std::uint8_t codes[] = {11, 0, 10, 100, 255};
  for (int k = 1; k <= 3; ++k) {
    // Rows and columns count from 1, row first, while the C array counts from 0. All three columns
    // get the same codes, so different results can come only from their pairs.
    for (int j = 1; j <= 5; ++j) s->code_table(j, k) = codes[j - 1];
  }
  s->column_scale(1) = 8;
  s->column_offset(1) = 0;
  s->column_scale(2) = 8;
  s->column_offset(2) = 20;
  s->column_scale(3) = 2;
  s->column_offset(3) = 100;
  // The single pair is that of some other day: it must not be used.
  s->code_scale = 0;
  // Using this pair for the codes above 10 would end the run with a fault, so the status check
  // below catches it.
  s->code_offset = kNaN;
  s->value_table(6, 1) = 4242;  // beyond the code count: untouched
  ASSERT_EQ(run_as_gridpull([&] {
              for (int k = 1; k <= 3; ++k) gridpull::convert_temperature_column(*s, k, 5);
            }).status,
            0);
  // The 0 in the third row is a real temperature, (100 - 100) / 2, and must stay distinct from the
  // -9999 of codes 0 and 10.
  const int want[3][5] = {{138, -9999, -9999, 1250, 3188},     // 255/8 = 31.875
                          {-113, -9999, -9999, 1000, 2938},    // 235/8 = 29.375
                          {-4450, -9999, -9999, 0, 7750}};     // (11-100)/2, 155/2
  for (int k = 1; k <= 3; ++k) {
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(s->value_table(j, k), want[k - 1][j - 1]) << j << "," << k;
  }
  EXPECT_EQ(s->value_table(6, 1), 4242);
}

TEST(TemperatureColumn, FaultOfOneColumnsOwnPair) {
  auto s = fresh_state();
  s->code_table(1, 1) = 50;
  s->code_table(1, 2) = 50;
  s->column_scale(1) = 0;  // this column's own record
  s->column_offset(1) = 0;
  s->column_scale(2) = 1;
  // A good single pair here means that the fault can come only from column 1's own scale of 0.
  s->code_scale = 1;  // the last day read was fine
  s->code_offset = 0;
  // Counts the calls that returned. Column 2 goes first, so 1 at the end shows that it was
  // converted and that column 1 ended the run.
  int converted = 0;
  const InProcess r = run_as_gridpull([&] {
    gridpull::convert_temperature_column(*s, 2, 1);
    ++converted;
    gridpull::convert_temperature_column(*s, 1, 1);
    ++converted;
  });
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(converted, 1);
  EXPECT_NE(r.err.find(lake::message_of(lake::ErrorKind::FpDivZero)), std::string::npos) << r.err;
}

TEST(IceColumn, RowsOneToCodeCount) {
  auto s = fresh_state();
  // Row j holds code j - 1, so 13 rows cover no ice, the ten classes and the first two temperature
  // codes.
  for (int j = 1; j <= 13; ++j) s->code_table(j, 4) = static_cast<std::uint8_t>(j - 1);
  // One row past the count given to the call; it must keep its value.
  s->value_table(14, 4) = 77;
  gridpull::convert_ice_column(*s, 4, 13);
  const int want[13] = {0, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0};
  for (int j = 1; j <= 13; ++j) EXPECT_EQ(s->value_table(j, 4), want[j - 1]) << j;
  EXPECT_EQ(s->value_table(14, 4), 77);
}

}  // namespace

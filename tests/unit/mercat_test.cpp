// MERCAT in both directions: results compared as exact 32-bit reals, the
// clamp at 85 degrees, invalid grids, and the faults of its arithmetic.
#include "gridpull/mercat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "common/fatal.h"
#include "support/in_process.h"

namespace {

using gridpull::MERCAT;

// Longitudes count positive to the west: on grid 2 the column falls from 5711 at longitude 0 to
// about 274.63 at 88. Expected values are compared for exact equality, so even a change in the
// order of the arithmetic or in the precision of an intermediate result can fail a case.
struct PixelsCase {
  const char* name;
  std::int16_t grid;
  float latitude, longitude;
  float column, row;
};
void PrintTo(const PixelsCase& c, std::ostream* os) { *os << c.name; }

class MercatToPixels : public testing::TestWithParam<PixelsCase> {};

TEST_P(MercatToPixels, GivesTheExpectedColumnAndRow) {
  const PixelsCase& c = GetParam();
  // The outputs start at -1 and the status at 99, values that no case expects, so a result MERCAT
  // failed to write cannot pass unnoticed.
  float lat = c.latitude, lon = c.longitude, column = -1, row = -1;
  std::int16_t grid = c.grid, direction = 1, status = 99;
  MERCAT(lat, lon, column, row, grid, direction, status);
  EXPECT_EQ(column, c.column);
  EXPECT_EQ(row, c.row);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lat, c.latitude);  // the caller's latitude is not clamped
  EXPECT_EQ(lon, c.longitude);
  EXPECT_EQ(grid, c.grid);
  EXPECT_EQ(direction, 1);
}

// 274.6328125 and 212.833984375 are the 32-bit reals nearest 274.6328 and
// 212.8340; 228.481689453125 and 257.8623046875 those nearest 228.4817 and
// 257.8623; -52.03662109375 the one nearest -52.0366.
INSTANTIATE_TEST_SUITE_P(
    Cases, MercatToPixels,
    testing::Values(PixelsCase{"Grid2At47N88W", 2, 47.0f, 88.0f, 274.6328125f, 212.833984375f},
                    PixelsCase{"LongitudeZeroIsTheColumnOffset", 2, 47.0f, 0.0f, 5711.0f, 212.833984375f},
                    PixelsCase{"Grid1At45N85W", 1, 45.0f, 85.0f, 228.481689453125f, 257.8623046875f},
                    PixelsCase{"Grid4At45N85WHasANegativeColumn", 4, 45.0f, 85.0f, -52.03662109375f, 153.724609375f},
                    PixelsCase{"Grid3At45N85W", 3, 45.0f, 85.0f, 188.96337890625f, 153.724609375f}),
    [](const testing::TestParamInfo<PixelsCase>& i) { return std::string(i.param.name); });

// The limit holds on both sides of the equator. The result at exactly 85 degrees serves as the
// reference, and latitudes beyond it must give the same column and row.
TEST(Mercat, LatitudesBeyond85AreTakenAs85) {
  for (const float pole : {85.0f, -85.0f}) {
    float lat = pole, lon = 88.0f, column85 = 0, row85 = 0;
    std::int16_t grid = 2, direction = 1, status = 0;
    MERCAT(lat, lon, column85, row85, grid, direction, status);
    // For the northern pole these are about 89, 85000 and +infinity; copysign carries the sign
    // over for the southern one. Infinity is clamped like any large latitude and raises no fault,
    // unlike the NaN in the fault test below.
    for (const float beyond : {pole * 89.0f / 85.0f, pole * 1000.0f, std::copysign(std::numeric_limits<float>::infinity(), pole)}) {
      float lat2 = beyond, lon2 = 88.0f, column = 0, row = 0;
      MERCAT(lat2, lon2, column, row, grid, direction, status);
      EXPECT_EQ(column, column85) << beyond;
      EXPECT_EQ(row, row85) << beyond;
      // The clamp must work on a copy, because the latitude is passed as a variable of the caller
      // and has to come back unchanged.
      EXPECT_EQ(lat2, beyond);
    }
  }
}

TEST(Mercat, ColumnAndRowBackToLatitudeAndLongitude) {
  // Any direction flag but 1 converts this way.
  for (std::int16_t flag : {2, 0, -1, 32767}) {
    float lat = 0, lon = 0, column = 274.6328125f, row = 212.833984375f;
    std::int16_t grid = 2, direction = flag, status = 99;
    MERCAT(lat, lon, column, row, grid, direction, status);
    // The forward conversion of 47 was rounded to 32-bit reals, so the way back lands one step
    // lower. Steps between 32 and 64 are 2^-18, about 0.0000038, which gives 46.9999962.
    EXPECT_EQ(lat, std::nextafter(47.0f, 0.0f)) << flag;  // 46.999996
    EXPECT_EQ(lat, 46.999996185302734375f);
    EXPECT_EQ(lon, 88.0f) << flag;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(column, 274.6328125f);
    EXPECT_EQ(row, 212.833984375f);
  }
}

// Unlike the exact comparisons above, this allows 1e-4 degrees. Near 85 that is about 13 steps of
// a 32-bit real, room for the rounding of both conversions but not for a wrong constant of any
// visible size.
TEST(Mercat, BothDirectionsAreInverseUpToTheirRoundings) {
  float lat = 45.0f, lon = 85.0f, column = 0, row = 0;
  std::int16_t grid = 1, direction = 1, status = 0;
  MERCAT(lat, lon, column, row, grid, direction, status);
  float lat2 = 0, lon2 = 0;
  direction = 2;
  MERCAT(lat2, lon2, column, row, grid, direction, status);
  EXPECT_NEAR(lat2, 45.0f, 1e-4f);
  EXPECT_NEAR(lon2, 85.0f, 1e-4f);
}

TEST(Mercat, SouthernRowsGiveSouthernLatitudes) {
  // Row offset + row at y origin x grid scale is the equator; below it, south.
  float lat = -30.0f, lon = -20.0f, column = 0, row = 0;
  std::int16_t grid = 3, direction = 1, status = 0;
  MERCAT(lat, lon, column, row, grid, direction, status);
  EXPECT_GT(row, 0.0f);
  float lat2 = 0, lon2 = 0;
  direction = 2;
  MERCAT(lat2, lon2, column, row, grid, direction, status);
  // A sign lost on either way would give +30 here, far outside the tolerance.
  EXPECT_NEAR(lat2, -30.0f, 1e-4f);
  EXPECT_NEAR(lon2, -20.0f, 1e-4f);
}

TEST(Mercat, AnInvalidGridChangesNothingButTheStatus) {
  // 0 and 5 lie directly beside the valid grids 1 to 4. The check has to come before either
  // conversion, which is why both directions are tried with values that would otherwise be
  // overwritten.
  for (std::int16_t bad : {0, 5, -1, 32767}) {
    for (std::int16_t flag : {1, 2}) {
      float lat = 12.5f, lon = -7.25f, column = 100.0f, row = 200.0f;
      std::int16_t grid = bad, direction = flag, status = 0;
      MERCAT(lat, lon, column, row, grid, direction, status);
      EXPECT_EQ(status, 1);
      EXPECT_EQ(lat, 12.5f);
      EXPECT_EQ(lon, -7.25f);
      EXPECT_EQ(column, 100.0f);
      EXPECT_EQ(row, 200.0f);
      EXPECT_EQ(grid, bad);
    }
  }
}

TEST(Mercat, FaultsOfItsArithmeticEndTheRunInsideMercat) {
  struct Case {
    const char* name;
    std::int16_t direction;
    // Which pair these hold depends on direction, and the body below assigns them accordingly.
    float a, b;  // latitude and longitude, or column and row
    lake::ErrorKind kind;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN is reported as an invalid operation. The far rows are finite, so their overflow arises
  // inside the conversion, and both signs report the same kind.
  const Case cases[] = {
      {"NaN latitude", 1, nan, 88.0f, lake::ErrorKind::FpInvalid},
      {"NaN longitude", 1, 47.0f, nan, lake::ErrorKind::FpInvalid},
      {"NaN column", 2, nan, 200.0f, lake::ErrorKind::FpInvalid},
      {"far northern row", 2, 300.0f, -1.0e30f, lake::ErrorKind::FpOverflow},
      {"far southern row", 2, 300.0f, 1.0e30f, lake::ErrorKind::FpOverflow},
  };
  for (const Case& c : cases) {
    testing_support::ScratchDir dir;
    // The fault ends the run, so the call needs a run of its own whose status and error text can
    // be examined afterwards. Each case also gets a fresh folder.
    const testing_support::InProcessResult e = testing_support::run_in_process(dir, [&] {
      float lat = 0, lon = 0, column = 0, row = 0;
      if (c.direction == 1) {
        lat = c.a;
        lon = c.b;
      } else {
        column = c.a;
        row = c.b;
      }
      std::int16_t grid = 2, direction = c.direction, status = 0;
      MERCAT(lat, lon, column, row, grid, direction, status);
    }, "", "GRIDPULL");
    EXPECT_EQ(e.status, 4) << c.name;
    EXPECT_NE(e.err.find(std::string(lake::message_of(c.kind))), std::string::npos) << c.name << e.err;
    const std::size_t mercat = e.err.find("MERCAT");
    EXPECT_NE(mercat, std::string::npos) << c.name << e.err;
    // Searching from the position of MERCAT proves the order of the two names, not just their
    // presence. If MERCAT was not found, this search fails too.
    EXPECT_NE(e.err.find("GRIDPULL", mercat), std::string::npos) << c.name << e.err;  // innermost first
  }
}

}  // namespace

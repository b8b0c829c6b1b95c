// Pixel index to image row and column: the sub-image is numbered row by row,
// rows counted from 0 and columns from 1, then moved to the start row and
// start column.
#include "gridpull/locations.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/fatal.h"
#include "support/in_process.h"

namespace {

struct PixelCase {
  const char* name;
  std::int32_t p;
  std::int16_t image_columns, start_row, start_column;
  float row, column;
};
void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class PixelPositionTest : public testing::TestWithParam<PixelCase> {};

TEST_P(PixelPositionTest, GivesTheImageRowAndColumn) {
  const PixelCase& c = GetParam();
  const gridpull::PixelPosition at = gridpull::pixel_position(c.p, c.image_columns, c.start_row, c.start_column);
  EXPECT_EQ(at.row, c.row);
  EXPECT_EQ(at.column, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelPositionTest,
    testing::Values(
        PixelCase{"FirstPixel", 1, 40, 100, 200, 100, 201},
        PixelCase{"EndOfTheFirstRow", 40, 40, 100, 200, 100, 240},
        PixelCase{"StartOfTheSecondRow", 41, 40, 100, 200, 101, 201},
        PixelCase{"ThirdRowFifthColumn", 85, 40, 100, 200, 102, 205},
        PixelCase{"OneColumnFirstPixel", 1, 1, 100, 200, 100, 201},
        PixelCase{"OneColumnSeventhPixel", 7, 1, 100, 200, 106, 201},
        PixelCase{"OneColumnIndexZero", 0, 1, 100, 200, 99, 201},
        // The truncated quotient of -1 by 40 is 0.
        PixelCase{"IndexZero", 0, 40, 100, 200, 100, 200},
        // A stored value above 32767 is a negative index: no test, same arithmetic.
        PixelCase{"NegativeIndex", -5, 40, 100, 200, 100, 195},
        PixelCase{"MostNegativeIndex", -32768, 40, 0, 0, -819, -8},
        PixelCase{"BeyondTheSubImage", 32767, 40, 0, 0, 819, 7},
        PixelCase{"NegativeImageColumns", 85, -40, 100, 200, 98, 205},
        PixelCase{"NegativeStart", 41, 40, -5, -300, -4, -299}),
    [](const testing::TestParamInfo<PixelCase>& i) { return std::string(i.param.name); });

TEST(PixelPosition, ImageColumnsZeroIsTheIntegerDivisionFault) {
  testing_support::ScratchDir dir;
  bool returned = false;
  const testing_support::InProcessResult r = testing_support::run_in_process(
      dir,
      [&] {
        gridpull::pixel_position(1, 0, 100, 200);
        returned = true;
      },
      "", "GRIDPULL");
  EXPECT_EQ(r.status, 4);
  EXPECT_FALSE(returned);
  EXPECT_NE(r.err.find(std::string(lake::message_of(lake::ErrorKind::IntDivZero))), std::string::npos) << r.err;
}

}  // namespace

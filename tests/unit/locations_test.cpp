// Pixel index to image row and column: the sub-image is numbered row by row,
// rows counted from 0 and columns from 1, then moved to the start row and
// start column.
#include "gridpull/locations.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/fatal.h"

namespace {

struct PixelCase {
  const char* name;
  std::int32_t p;
  std::int16_t image_columns, start_row, start_column;
  float row, column;
};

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
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const int null_fd = ::open("/dev/null", O_RDWR);
  lake::RunOptions options;
  options.in_fd = null_fd;
  options.out_fd = null_fd;
  options.err_fd = err[1];
  options.interrupt_handler = false;
  bool returned = false;
  const int status = lake::run_program(
      "GRIDPULL",
      [&] {
        gridpull::pixel_position(1, 0, 100, 200);
        returned = true;
      },
      options);
  ::close(err[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  ::close(err[0]);
  ::close(null_fd);
  EXPECT_EQ(status, 4);
  EXPECT_FALSE(returned);
  EXPECT_NE(report.find(std::string(lake::message_of(lake::ErrorKind::IntDivZero))), std::string::npos) << report;
}

}  // namespace

// MERCAT: spherical Mercator, both directions, in extended precision with the
// 32-bit constants of the original grid definitions.
#include "gridpull/mercat.h"

#include <cmath>

#include "common/checked.h"
#include "common/fatal.h"

namespace gridpull {
namespace {

using lake::xreal;

// Each constant is a 32-bit real held in a 64-bit one.
constexpr double kEarthRadius = 6371.2f;
constexpr double kDegree = 0.017453292519943295f;       // pi / 180
constexpr double kHalfDegree = 0.008726646259971648f;   // pi / 360
constexpr double kQuarterPi = 0.7853981633974483f;      // pi / 4
constexpr double kYOrigin = 4.141592f;
// The f suffix rounds each literal to 32 bits before it is widened. Without it kDegree would begin
// 0.0174532925 instead of 0.0174532923 and results could shift, so these checks stop the build.
static_assert(kEarthRadius == 6371.2001953125);
static_assert(kDegree == 0.01745329238474369);
static_assert(kHalfDegree == 0.008726646192371845);
static_assert(kQuarterPi == 0.7853981852531433);
static_assert(kYOrigin == 4.141592025756836);

struct Grid {
  float pixel_km;
  // The image column of longitude 0. West is positive, so columns fall as longitude grows.
  std::int16_t column_offset;
  std::int16_t row_offset;
};

constexpr Grid kGrids[4] = {
    {3.6f, 2854, 5512},
    {1.8f, 5711, 11149},
    {1.8f, 5440, 11386},
    {1.8f, 5199, 11386},
};

// Grids count from 1. MERCAT tests the range itself and returns a status, so this fatal stop is
// not reached from there.
const Grid& grid_of(std::int16_t g, std::source_location here = std::source_location::current()) {
  if (g < 1 || g > 4) lake::fatal(lake::ErrorKind::Subscript, here);
  return kGrids[g - 1];
}

// A working value stored as a 64-bit real.
double to_real64(xreal x, std::source_location here = std::source_location::current()) {
  lake::fp_check_operand(x, here);
  const double d = static_cast<double>(x);
  // Overflow means a finite x too large for 64 bits; an x already infinite is not counted as one
  // here.
  if (std::isinf(d) && !std::isinf(x)) lake::fatal(lake::ErrorKind::FpOverflow, here);
  return d;
}

// The co-processor's tangent takes finite arguments below 2^63 in magnitude.
xreal checked_tan(xreal x, std::source_location here = std::source_location::current()) {
  // NaN goes first, since the finiteness test below would report it as a domain error.
  if (std::isnan(x)) lake::fatal(lake::ErrorKind::FpInvalid, here);
  if (!std::isfinite(x) || std::fabs(x) >= 0x1p63L) lake::fatal(lake::ErrorKind::TanDomain, here);
  return lake::fp_result(tanl(x), here);
}

xreal checked_log(xreal x, std::source_location here = std::source_location::current()) {
  if (std::isnan(x)) lake::fatal(lake::ErrorKind::FpInvalid, here);
  if (x <= 0) lake::fatal(lake::ErrorKind::LogDomain, here);
  // Only plus infinity gets here; minus infinity has stopped at the test above.
  if (std::isinf(x)) return x;
  return lake::fp_result(logl(x), here);
}

xreal checked_exp(xreal x, std::source_location here = std::source_location::current()) {
  if (std::isnan(x)) lake::fatal(lake::ErrorKind::FpInvalid, here);
  if (std::isinf(x)) return x > 0 ? x : 0.0L;
  return lake::fp_result(expl(x), here);  // an underflow is no fault: tiny or zero
}

xreal checked_atan(xreal x, std::source_location here = std::source_location::current()) {
  if (std::isnan(x)) lake::fatal(lake::ErrorKind::FpInvalid, here);
  // The arctangent is bounded even for infinite x, so the result needs no range check.
  return atanl(x);
}

}  // namespace

void MERCAT(float& latitude, float& longitude, float& column, float& row, std::int16_t& image_grid,
            std::int16_t& direction, std::int16_t& error_status, std::source_location call) {
  lake::Routine frame("MERCAT", call);
  using lake::checked_add;
  using lake::checked_div;
  using lake::checked_mul;
  using lake::checked_sub;
  using lake::to_real32;

  // Inputs are copied before error_status or any other reference is written.
  const std::int16_t grid = image_grid;
  const bool to_pixels = direction == 1;
  float lat = 0, lon = 0, col = 0, rw = 0;
  if (to_pixels) {
    lat = latitude;
    lon = longitude;
  } else {
    col = column;
    rw = row;
  }

  error_status = 0;
  if (grid < 1 || grid > 4) {
    error_status = 1;
    return;
  }
  const Grid& g = grid_of(grid);
  // Pixels per radian: 6371.2 / 1.8 is about 3539.56 for grids 2 to 4.
  const double scale = to_real64(checked_div(kEarthRadius, g.pixel_km));

  if (to_pixels) {
    const double x = to_real64(checked_mul(lon, kDegree));
    // Beyond 85 degrees the tangent grows without bound.
    if (lat > 85.0f) {
      lat = 85.0f;
    } else if (lat < -85.0f) {
      lat = -85.0f;
    }
    // With latitude held to 85 degrees this angle runs from pi / 4 to about 1.527, short of pi /
    // 2, so the tangent stays positive for the logarithm.
    const double arg = to_real64(checked_add(checked_mul(std::fabs(lat), kHalfDegree), kQuarterPi));
    double y = to_real64(checked_log(checked_tan(arg)));
    // Rows grow southward, so north takes negative y. On grid 2, latitude 45 gives y = -0.8814,
    // full row (-0.8814 + 4.1416) x 3539.56 = 11539.7 and row 390.7.
    if (lat > 0) {
      y = -y;
    }
    const float full_row = to_real32(checked_mul(checked_add(y, kYOrigin), scale));
    const float full_column = to_real32(checked_mul(x, scale));
    column = to_real32(checked_sub(g.column_offset, full_column));
    row = to_real32(checked_sub(full_row, g.row_offset));
    return;
  }

  // The forward steps undone in reverse order. The full column and row are rounded to 32 bits here
  // too, which limits the precision of the result.
  const float full_column = to_real32(checked_sub(g.column_offset, col));
  const float full_row = to_real32(checked_add(g.row_offset, rw));
  const double x = to_real64(checked_div(full_column, scale));
  double y = to_real64(checked_sub(checked_div(full_row, scale), kYOrigin));
  bool south = true;
  if (y < 0) {
    south = false;
    y = -y;
  }
  // Works on the magnitude of y, with the sign put back after: 0.8814 gives exp 2.4142, arctangent
  // 1.1781, less pi / 4 is 0.3927, or 45 degrees.
  float lat_out = to_real32(checked_div(checked_sub(checked_atan(checked_exp(y)), kQuarterPi), kHalfDegree));
  if (south) {
    lat_out = -lat_out;
  }
  latitude = lat_out;
  longitude = to_real32(checked_div(x, kDegree));
}

}  // namespace gridpull

// Synthetic sample data for the five lakes: one lake data base and one
// profile file each, made the same way on every run.
#pragma once

#include <cstdint>
#include <string>

namespace sample {

// Degrees; longitude counts positive to the west, as the image grids do.
struct LatLonBox {
  double south, north;
  double east, west;
};

struct LakeSample {
  const char* code;       // file extension
  const char* name;
  std::int16_t grid;      // image grid of the lake
  LatLonBox box;          // where the lake really lies
  int max_depth;          // metres; also the profile file's depth count
  double depth_exponent;  // depth = max x (1 - r^2)^exponent: mean depth = max / (1 + exponent)
  int target_points;      // about this many gridpoints
  double winter_c;        // lake-wide surface temperature at its lowest
  double summer_c;        // and at its highest, offshore
  int warmest_day;        // day of year of the summer peak
  double deep_c;          // hypolimnion temperature in late winter
  double deep_gain;       // its rise by late summer
  double ice_max;         // largest share of the gridpoints under ice
  int ice_peak_day;       // day of year of the largest ice cover
  int ice_half_season;    // days from the first ice to the peak
  std::uint64_t seed;
};

inline constexpr int kLakeCount = 5;
extern const LakeSample kLakes[kLakeCount];

// The lake's sub-image on its image grid.
struct Placement {
  std::int16_t start_row = 0, start_column = 0;
  std::int16_t rows = 0, columns = 0;
};

// Uses MERCAT (latitude and longitude to column and row), so it runs inside
// a run of the common layer.
Placement place(const LakeSample& lake);

std::string lakebase_bytes(const LakeSample& lake, const Placement& placement);
std::string climatol_bytes(const LakeSample& lake);

}  // namespace sample

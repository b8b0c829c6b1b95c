// Synthetic lakes: an ellipse-ish shore on the lake's own place of its image
// grid, depths that grow away from the shore, a seasonal surface temperature
// with ice on the shallow water in winter, and normal profiles that cool
// with depth. Only the shapes are plausible; no value is measured.
#include "tools/sample_data/sample.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "gridpull/mercat.h"
#include "tools/climatol_writer.h"
#include "tools/lakebase_writer.h"

namespace sample {

// Surface temperatures range over 0 to 29 degrees: code = temperature x 8 + 20
// keeps them in 20 to 252, clear of the ice classes 1 to 10.
constexpr float kCodeScale = 8.0f;
constexpr float kCodeOffset = 20.0f;
// Profile values in hundredths of a degree.
constexpr float kProfileScale = 100.0f;
constexpr float kProfileOffset = 0.0f;

constexpr int kDays = 365;
constexpr int kRecords = 370;          // 5 + one per day
constexpr int kBaseHeaderBytes = 138;  // record 1 must hold the base header
constexpr int kMaxPixels = 32767;      // pixel indices are signed 16-bit
constexpr double kPi = 3.14159265358979323846;

// clang-format off
const LakeSample kLakes[kLakeCount] = {
  // code  name       grid  south north east  west  depth exp  pts winter summer peak deep gain  ice peak half seed
  {"SUP", "Superior", 2, {46.4, 49.0, 84.3, 92.1}, 406, 1.76, 480, 1.0, 13.5, 232, 3.7,  0.4, 0.55, 60, 80, 0x535501},
  {"MIC", "Michigan", 3, {41.6, 46.1, 84.8, 88.1}, 281, 2.30, 420, 2.0, 21.0, 218, 3.9,  1.2, 0.35, 50, 60, 0x4d4902},
  {"HUR", "Huron",    3, {43.0, 46.3, 79.7, 84.8}, 229, 2.90, 440, 1.0, 20.0, 222, 3.9,  1.5, 0.60, 55, 70, 0x485503},
  {"ERI", "Erie",     4, {41.4, 42.9, 78.8, 83.5},  64, 2.40, 320, 0.5, 24.0, 212, 2.0, 10.0, 0.85, 50, 70, 0x455204},
  {"ONT", "Ontario",  4, {43.2, 44.3, 76.0, 79.9}, 244, 1.84, 300, 1.5, 21.0, 218, 3.9,  1.0, 0.25, 50, 50, 0x4f4e05},
};
// clang-format on

namespace {

// splitmix64: the same numbers on every machine and library.
class Prng {
 public:
  explicit Prng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * 0x1p-53; }

 private:
  std::uint64_t state_;
};

// 0 in deep winter, 1 at the summer peak; flat in winter, as the lakes are.
double season(double day, int warmest_day) {
  const double c = 0.5 * (1.0 + std::cos(2.0 * kPi * (day - warmest_day) / kDays));
  return std::pow(c, 1.5);
}

// Share of the lake under ice on a day of year: none outside the ice season.
double ice_share(const LakeSample& lake, int day) {
  int delta = (day - lake.ice_peak_day) % kDays;
  if (delta > kDays / 2) delta -= kDays;
  if (delta < -kDays / 2) delta += kDays;
  if (std::abs(delta) >= lake.ice_half_season) return 0.0;
  return lake.ice_max * std::cos(0.5 * kPi * delta / lake.ice_half_season);
}

struct Gridpoint {
  std::int16_t pixel_index;
  std::int16_t depth;
  double shore_distance;  // 0 on the shore, 1 at the middle of the lake
  double ice_rank;        // 0 for the water that freezes first, toward 1
};

std::vector<Gridpoint> gridpoints(const LakeSample& lake, const Placement& at, Prng& rng) {
  const int width = at.columns, height = at.rows;
  const double a = (width - 1) / 2.0, b = (height - 1) / 2.0;
  const double cx = (width + 1) / 2.0, cy = (height + 1) / 2.0;
  const double phase[3] = {2 * kPi * rng.uniform(), 2 * kPi * rng.uniform(), 2 * kPi * rng.uniform()};

  // A few hundred pixels on a regular lattice stand for the lake.
  const double area = kPi * a * b * 0.81;
  const int step = std::max(1, static_cast<int>(std::lround(std::sqrt(area / lake.target_points))));
  const int first_row = 1 + ((height - 1) % step) / 2;
  const int first_column = 1 + ((width - 1) % step) / 2;

  std::vector<Gridpoint> points;
  for (int r = first_row; r <= height; r += step) {
    for (int c = first_column; c <= width; c += step) {
      const double u = (c - cx) / a, v = (r - cy) / b;
      const double theta = std::atan2(v, u);
      const double shore = 0.9 + 0.05 * std::sin(2 * theta + phase[0]) + 0.03 * std::sin(3 * theta + phase[1]) +
                           0.02 * std::sin(5 * theta + phase[2]);
      const double rho = std::hypot(u, v) / shore;
      if (rho >= 1.0) continue;
      Gridpoint g{};
      g.pixel_index = static_cast<std::int16_t>((r - 1) * width + c);
      g.shore_distance = 1.0 - rho;
      const double depth = lake.max_depth * std::pow(1.0 - rho * rho, lake.depth_exponent) *
                           (0.97 + 0.06 * rng.uniform());
      g.depth = static_cast<std::int16_t>(std::clamp<long>(std::lround(depth), 1, lake.max_depth));
      points.push_back(g);
    }
  }

  // Ice forms on the shallow water first; a little jitter keeps its edge ragged.
  std::vector<double> key(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) key[i] = points[i].depth * (0.8 + 0.4 * rng.uniform());
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return key[x] < key[y]; });
  for (std::size_t k = 0; k < order.size(); ++k)
    points[order[k]].ice_rank = static_cast<double>(k) / static_cast<double>(points.size());
  return points;
}

// Mean, population standard deviation, minimum and maximum.
template <class Values>
lakefile::RecordHead statistics(const Values& values, std::size_t count, float scale, float offset) {
  lakefile::RecordHead h;
  h.code_scale = scale;
  h.code_offset = offset;
  if (count == 0) return h;
  double sum = 0, low = values[0], high = values[0];
  for (std::size_t i = 0; i < count; ++i) {
    sum += values[i];
    low = std::min<double>(low, values[i]);
    high = std::max<double>(high, values[i]);
  }
  const double mean = sum / static_cast<double>(count);
  double squares = 0;
  for (std::size_t i = 0; i < count; ++i) squares += (values[i] - mean) * (values[i] - mean);
  h.mean = static_cast<float>(mean);
  h.std_dev = static_cast<float>(std::sqrt(squares / static_cast<double>(count)));
  h.minimum = static_cast<float>(low);
  h.maximum = static_cast<float>(high);
  return h;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

Placement place(const LakeSample& lake) {
  std::int16_t grid = lake.grid, direction = 1, error = 0;
  float lat = static_cast<float>(lake.box.north), lon = static_cast<float>(lake.box.west);
  float west_column = 0, north_row = 0, east_column = 0, south_row = 0;
  gridpull::MERCAT(lat, lon, west_column, north_row, grid, direction, error);
  lat = static_cast<float>(lake.box.south);
  lon = static_cast<float>(lake.box.east);
  gridpull::MERCAT(lat, lon, east_column, south_row, grid, direction, error);

  // Whole pixels inside the box, one in from each edge so that no rounding
  // of the way back puts a gridpoint outside.
  int first_column = static_cast<int>(std::ceil(west_column)) + 1;
  int first_row = static_cast<int>(std::ceil(north_row)) + 1;
  int columns = static_cast<int>(std::floor(east_column)) - 1 - first_column + 1;
  int rows = static_cast<int>(std::floor(south_row)) - 1 - first_row + 1;

  // A larger box than 16-bit pixel indices can number shrinks about its centre.
  if (columns * rows > kMaxPixels) {
    const double f = std::sqrt(static_cast<double>(kMaxPixels) / (static_cast<double>(columns) * rows));
    const int new_columns = static_cast<int>(columns * f), new_rows = static_cast<int>(rows * f);
    first_column += (columns - new_columns) / 2;
    first_row += (rows - new_rows) / 2;
    columns = new_columns;
    rows = new_rows;
  }

  Placement p;
  // Pixel 1 lies in image row start row and image column start column + 1.
  p.start_row = static_cast<std::int16_t>(first_row);
  p.start_column = static_cast<std::int16_t>(first_column - 1);
  p.rows = static_cast<std::int16_t>(rows);
  p.columns = static_cast<std::int16_t>(columns);
  return p;
}

std::string lakebase_bytes(const LakeSample& lake, const Placement& at) {
  Prng rng(lake.seed);
  const std::vector<Gridpoint> points = gridpoints(lake, at, rng);
  const std::size_t n = points.size();

  lakefile::LakeBase base;
  base.point_count = static_cast<std::int16_t>(n);
  base.record_length = static_cast<std::int16_t>(std::max<std::size_t>(kBaseHeaderBytes, 48 + n));
  base.image_rows = at.rows;
  base.image_columns = at.columns;
  base.start_row = at.start_row;
  base.start_column = at.start_column;
  base.end_row = static_cast<std::int16_t>(at.start_row + at.rows - 1);
  base.end_column = static_cast<std::int16_t>(at.start_column + at.columns);
  base.title = padded(std::string(lake.name) + " synthetic sample data", 30);
  base.records = kRecords;

  std::vector<double> depths(n);
  for (std::size_t i = 0; i < n; ++i) {
    base.pixel_index.push_back(points[i].pixel_index);
    base.depths.push_back(points[i].depth);
    depths[i] = points[i].depth;
  }
  base.bathymetry = statistics(depths, n, 1.0f, 0.0f);

  const std::size_t code_count = static_cast<std::size_t>(base.record_length) - 48;
  std::vector<double> temperatures(code_count);
  for (int day = 1; day <= kDays; ++day) {
    lakefile::DailyImage image;
    image.codes.assign(code_count, 0);
    const double ice = ice_share(lake, day);
    const double anomaly = rng.uniform() - 0.5;  // the weather of the day, lake-wide
    std::size_t open_water = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Gridpoint& g = points[i];
      std::uint8_t code;
      if (g.ice_rank < ice) {
        // Solid near the shore, thinning toward the ice edge: class 1 is 100 %.
        code = static_cast<std::uint8_t>(std::min(10, 1 + static_cast<int>(10.0 * g.ice_rank / ice)));
      } else {
        const double deep = static_cast<double>(g.depth) / lake.max_depth;
        const double warming = season(day - 20.0 * deep, lake.warmest_day);  // deep water lags
        const double nearshore = 3.0 * (1.0 - deep) * (1.0 - deep);
        double t = lake.winter_c + (lake.summer_c + nearshore - lake.winter_c) * warming + anomaly +
                   0.8 * (rng.uniform() - 0.5);
        t = std::clamp(t, 0.0, 29.0);
        code = static_cast<std::uint8_t>(std::lround(t * kCodeScale + kCodeOffset));
      }
      image.codes[i] = code;
      if (code > 10) temperatures[open_water++] = (code - kCodeOffset) / kCodeScale;
    }
    image.head = statistics(temperatures, open_water, kCodeScale, kCodeOffset);
    base.days.push_back(std::move(image));
  }
  return lakefile::build_lakebase(base);
}

std::string climatol_bytes(const LakeSample& lake) {
  lakefile::Climatol c;
  c.depth_count = static_cast<std::int16_t>(lake.max_depth);
  c.title = padded(std::string("Lake ") + lake.name + ": synthetic sample profiles", 40);
  c.subtitle = padded("Sample, not measured", 20);
  c.days = lakefile::calendar_year(c.depth_count, kProfileScale, kProfileOffset, [&](int day, int metre) {
    const double surface = lake.winter_c + (lake.summer_c - lake.winter_c) * season(day, lake.warmest_day);
    const double deep = lake.deep_c + lake.deep_gain * season(day - 30.0, lake.warmest_day);
    // In winter the lake mixes through to the bottom at its surface temperature.
    const double bottom = std::min(surface, deep);
    // The thermocline sinks from early June to the autumn turnover.
    const double thermocline = 6.0 + 0.15 * std::clamp(day - 140, 0, 180);
    const double width = 2.0 + 0.1 * thermocline;
    const double mix = (1.0 + std::exp(-thermocline / width)) / (1.0 + std::exp((metre - thermocline) / width));
    const double t = bottom + (surface - bottom) * mix;
    return static_cast<std::int16_t>(std::lround(t * kProfileScale + kProfileOffset));
  });
  return lakefile::build_climatol(c);
}

}  // namespace sample

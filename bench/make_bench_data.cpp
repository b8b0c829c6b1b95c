// lake_bench_data DIR: writes the largest lake data base (LAKEBASE.SUP,
// 13,000 gridpoints, 370 records of 13,048 bytes) and the largest profile
// file (CLIMATOL.SUP, 500 depths, 365 day records) into DIR, for bench/run.
// The data are synthetic but shaped like the real thing: a lake-shaped blob
// of pixels on the Superior image grid, depths deepest in the middle, a
// seasonal surface temperature with point-to-point noise, ice in winter,
// a few pixels without a value, and scales and offsets that change by day.
// Same bytes on every run: the generator has its own PRNG.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "tools/climatol_writer.h"
#include "tools/lakebase_writer.h"

namespace {

constexpr int kPoints = 13000;
constexpr int kRecordLength = kPoints + 48;  // one byte code per gridpoint
constexpr int kImageRows = 130;
constexpr int kImageColumns = 250;           // 32,500 pixels: every index fits 16 bits
constexpr int kStartRow = 60;
constexpr int kStartColumn = 120;
constexpr int kDays = 365;
constexpr int kDepths = 500;
constexpr double kPi = 3.14159265358979323846;

// splitmix64: small, fast, and the same everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  // Sum of four uniforms: roughly normal, mean 0, spread about 1.
  double noise() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.732; }

 private:
  std::uint64_t s_;
};

struct Stats {
  float mean = 0, std_dev = 0, minimum = 0, maximum = 0;
};

Stats stats_of(const std::vector<double>& v) {
  Stats s;
  if (v.empty()) return s;
  const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  double sq = 0;
  for (double x : v) sq += (x - mean) * (x - mean);
  s.mean = static_cast<float>(mean);
  s.std_dev = static_cast<float>(std::sqrt(sq / static_cast<double>(v.size())));
  s.minimum = static_cast<float>(*std::min_element(v.begin(), v.end()));
  s.maximum = static_cast<float>(*std::max_element(v.begin(), v.end()));
  return s;
}

// Mean surface temperature of the open lake on a day of the year: coldest
// in early March, warmest at the end of August.
double surface_temperature(int day) { return 1.0 + 7.5 * (1.0 - std::cos(2.0 * kPi * (day - 60) / 365.0)); }

// How much of the lake freezes on a day: 0 outside winter, 1 in mid-February.
double winter_strength(int day) {
  if (day <= 120) return std::max(0.0, std::cos(kPi * (day - 45) / 150.0));
  if (day >= 335) return (day - 335) / 60.0;
  return 0.0;
}

struct Pixel {
  int index;      // pixel index in the sub-image
  double shore;   // 0 in the middle of the lake, 1 at its shore
};

// The 13,000 pixels of the sub-image closest to its middle, by an elliptic
// distance with a ragged shore, in pixel-index order.
std::vector<Pixel> lake_pixels(Rng& rng) {
  std::vector<Pixel> all;
  all.reserve(kImageRows * kImageColumns);
  const double cr = (kImageRows + 1) / 2.0, cc = (kImageColumns + 1) / 2.0;
  for (int r = 1; r <= kImageRows; ++r) {
    for (int c = 1; c <= kImageColumns; ++c) {
      const double dr = (r - cr) / (kImageRows / 2.0), dc = (c - cc) / (kImageColumns / 2.0);
      const double bays = 0.08 * std::sin(c * 0.11) * std::cos(r * 0.17);
      all.push_back({(r - 1) * kImageColumns + c, dr * dr + dc * dc + bays + 0.02 * rng.uniform()});
    }
  }
  std::nth_element(all.begin(), all.begin() + (kPoints - 1), all.end(),
                   [](const Pixel& a, const Pixel& b) { return a.shore < b.shore; });
  all.resize(kPoints);
  const double edge = std::max_element(all.begin(), all.end(), [](const Pixel& a, const Pixel& b) {
                        return a.shore < b.shore;
                      })->shore;
  for (Pixel& p : all) p.shore = std::clamp(p.shore / edge, 0.0, 1.0);
  std::sort(all.begin(), all.end(), [](const Pixel& a, const Pixel& b) { return a.index < b.index; });
  return all;
}

void put_text_at(std::string& bytes, std::size_t at, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes[at + i] = i < text.size() ? text[i] : ' ';
}

std::string make_lakebase() {
  Rng rng(0x4c414b45u);  // "LAKE"
  const std::vector<Pixel> pixels = lake_pixels(rng);

  lakefile::LakeBase b;
  b.record_length = kRecordLength;
  b.point_count = kPoints;
  b.image_rows = kImageRows;
  b.image_columns = kImageColumns;
  b.start_row = kStartRow;
  b.start_column = kStartColumn;
  b.end_row = kStartRow + kImageRows - 1;
  b.end_column = kStartColumn + kImageColumns;
  b.title = "Lake Superior 1.8 km grid";

  std::vector<double> depth_values;
  for (const Pixel& p : pixels) {
    b.pixel_index.push_back(static_cast<std::int16_t>(p.index));
    const double deep = std::pow(1.0 - p.shore, 1.3);
    const double d = std::clamp(3.0 + 380.0 * deep * (0.85 + 0.3 * rng.uniform()), 1.0, 406.0);
    const auto metres = static_cast<std::int16_t>(std::lround(d));
    b.depths.push_back(metres);
    depth_values.push_back(metres);
  }
  const Stats ds = stats_of(depth_values);
  b.bathymetry = {ds.mean, ds.std_dev, ds.minimum, ds.maximum, 1.0f, 0.0f};

  // A slowly drifting warm/cold pattern across the lake, plus daily noise.
  std::vector<double> pattern(kPoints);
  for (int i = 0; i < kPoints; ++i) pattern[i] = rng.noise();

  static constexpr float kScales[] = {8.0f, 10.0f};
  static constexpr float kOffsets[] = {20.0f, 24.0f, 30.0f};
  for (int day = 1; day <= kDays; ++day) {
    lakefile::DailyImage img;
    const float scale = kScales[rng.next() % 2];
    const float offset = kOffsets[rng.next() % 3];
    const double surface = surface_temperature(day);
    const double summer = std::max(0.0, std::sin(2.0 * kPi * (day - 120) / 365.0));
    const double winter = winter_strength(day);
    img.codes.resize(kPoints);
    std::vector<double> temps;
    temps.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const double shallow = pixels[i].shore;
      if (rng.uniform() < 0.02) {  // cloud: no value
        img.codes[i] = 0;
        continue;
      }
      const double ice = winter > 0.0 ? winter * (0.4 + 0.9 * shallow) + 0.2 * rng.noise() - 0.35 : 0.0;
      if (ice > 0.0) {
        const int percent = std::clamp(static_cast<int>(std::ceil(std::min(ice, 1.0) * 10.0)), 1, 10) * 10;
        img.codes[i] = static_cast<std::uint8_t>(11 - percent / 10);
        continue;
      }
      const double t = std::max(0.0, surface + 5.0 * shallow * summer + 0.8 * pattern[i] + 0.5 * rng.noise());
      const long code = std::clamp(std::lround(t * scale + offset), 11L, 255L);
      img.codes[i] = static_cast<std::uint8_t>(code);
      temps.push_back((static_cast<double>(code) - offset) / scale);
    }
    const Stats s = stats_of(temps);
    img.head = {s.mean, s.std_dev, s.minimum, s.maximum, scale, offset};
    b.days.push_back(std::move(img));
  }

  std::string bytes = lakefile::build_lakebase(b);
  // The fields the program reads and does not use, filled as a real data
  // base would have them.
  put_text_at(bytes, 34, "AVHRR surface temperature and ice, daily composite", 50);
  put_text_at(bytes, 118, "GLSEA synthetic", 20);
  char label[17];
  for (int day = 1; day <= kDays; ++day) {
    std::snprintf(label, sizeof label, "SST DAY %03d", day);
    put_text_at(bytes, static_cast<std::size_t>(day + 4) * kRecordLength + 32, label, 16);
  }
  put_text_at(bytes, 3 * static_cast<std::size_t>(kRecordLength) + 32, "BATHYMETRY", 16);
  return bytes;
}

std::string make_climatol() {
  Rng rng(0x434c494du);  // "CLIM"
  // Offsets change by day; the generator knows each day's offset while it
  // stores its values.
  std::vector<float> offsets(kDays + 1);
  for (int day = 1; day <= kDays; ++day) offsets[day] = static_cast<float>(-500 + 100 * static_cast<int>(rng.next() % 11));
  auto stored = [&](int day, int metre) {
    const double surface = surface_temperature(day) + 2.0;
    const double mixed = 5.0 + 25.0 * std::max(0.0, std::sin(2.0 * kPi * (day - 120) / 365.0));
    const double t = 4.0 + (surface - 4.0) * std::exp(-metre / mixed) + 0.02 * rng.noise();
    return static_cast<std::int16_t>(std::lround(t * 100.0 + offsets[day]));
  };
  lakefile::Climatol c;
  c.depth_count = kDepths;
  c.title = "Lake Superior normal water temperatures";
  c.subtitle = "daily, 0 - 499 m";
  c.days = lakefile::calendar_year(kDepths, 100.0f, 0.0f, stored);
  for (int day = 1; day <= kDays; ++day) c.days[day - 1].offset = offsets[day];
  return lakefile::build_climatol(c);
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "lake_bench_data: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

constexpr const char* kUsage =
    "usage: lake_bench_data DIR\n"
    "Writes the largest lake data base (LAKEBASE.SUP) and profile file (CLIMATOL.SUP)\n"
    "into the existing folder DIR, for bench/run. A folder whose name begins with \"-\"\n"
    "is given as ./-NAME.\n"
    "  -h, --help  show this text\n";

}  // namespace

int main(int argc, char** argv) {
  // An argument beginning with "-" is an option, never a folder name; the
  // first option decides, as with getopt: help, or any other (also "-" and
  // "--") refused. Nothing is written then.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "lake_bench_data: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (argc != 2 || argv[1][0] == '\0') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string dir = argv[1];
  if (!write_file(dir + "/LAKEBASE.SUP", make_lakebase())) return 1;
  if (!write_file(dir + "/CLIMATOL.SUP", make_climatol())) return 1;
  return 0;
}

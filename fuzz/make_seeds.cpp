// Writes the seed corpora of the harnesses with the tests' fixture writers.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tools/climatol_writer.h"
#include "tools/lakebase_builder.h"

namespace {

// Builds small inputs in memory and writes each to its own file under a root folder, with one
// subfolder per harness. main goes through the layout lines, the lake data bases and the profile
// files, and put makes the subfolder and replaces a file of the same name. ::mkdir makes one level
// only, so main has to make the root before the first put.
void put(const std::string& dir, const std::string& name, const std::string& bytes) {
  ::mkdir(dir.c_str(), 0755);
  std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

std::string base_bytes(std::int16_t record_length, std::int16_t points) {
  // January and February; the codes of day d's row j are 7 (d - 1) + 13 (j - 1).
  std::string bytes = lakefile::build_lakebase(lakefile::make_lakebase(
      {.points = points,
       .record_length = record_length,
       .frame = {4, 5, 200, 250, 204, 255},
       .title = "Fuzz seed lake data base",
       .depth = [](int i) { return static_cast<std::int16_t>(10 * i); },
       .bathymetry = {25.0f, 5.0f, 10.0f, 40.0f, 1.0f, 0.0f},
       .days = 59,
       .head = [](int) { return lakefile::RecordHead{4.0f, 1.0f, 2.0f, 6.0f, 8.0f, 20.0f}; },
       .codes = {7, 13, -20}}));
  if (bytes.size() < 256) bytes.resize(256, '\0');
  return bytes;
}

std::string climatol_bytes(std::int16_t depths, int days) {
  lakefile::Climatol c;
  c.depth_count = depths;
  c.title = "Fuzz seed profile file";
  c.subtitle = "seed";
  int month = 1, day = 1;
  for (int k = 0; k < days; ++k) {
    lakefile::DayRecord r;
    r.month = static_cast<std::int8_t>(month);
    r.scale = 100.0f;
    r.offset = -500.0f;
    // Values fall by 10 per depth and by 1 per day: the third depth on the 59th day is 1500 - 20 -
    // 58 = 1422. With no depths the record stays empty.
    for (int d = 0; d < depths; ++d) r.stored.push_back(static_cast<std::int16_t>(1500 - 10 * d - k));
    c.days.push_back(r);
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `day` only decides when the month changes, since the record keeps the month alone. 59 days
    // end with February, 40 reach nine days into it, and December would wrap to January.
    if (++day > lengths[month - 1]) {
      day = 1;
      month = month % 12 + 1;
    }
  }
  return lakefile::build_climatol(c);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : "seeds";
  ::mkdir(root.c_str(), 0755);
  const std::vector<std::string> lines = {"1", "", "1,3", " 1 , 2 , 3 , 4", "  12", "-3", "+7", "1,5", "ab", "6.0",
                                          "    1 47.25 88.50", "    2   450   885", "    1******", "1E2", "\x1a"};
  for (std::size_t i = 0; i < lines.size(); ++i) put(root + "/layout_reader", "line" + std::to_string(i), lines[i]);
  // Record length and point count. After the 48-byte record head there is room for 4, 5, 12 and
  // 208 codes against 4, 3, 6 and 2 points, so only the first pair matches. The length is also the
  // file's name, so it must differ between pairs.
  for (auto [r, n] : std::vector<std::pair<int, int>>{{52, 4}, {53, 3}, {60, 6}, {256, 2}}) {
    const std::string b = base_bytes(static_cast<std::int16_t>(r), static_cast<std::int16_t>(n));
    put(root + "/record_file", "base_" + std::to_string(r), b);
    put(root + "/gridpull_run", "base_" + std::to_string(r), b);
  }
  // The leading byte is the tail length the harness reads, 4 for " SUP" and 8 for " SUP JAN". It
  // must match the text, or the tail and the profile bytes would be split in the wrong place.
  for (auto [depths, days] : std::vector<std::pair<int, int>>{{3, 59}, {0, 31}, {10, 40}}) {
    put(root + "/depthnorm_run", "prof_" + std::to_string(depths), std::string("\x04 SUP") + climatol_bytes(
        static_cast<std::int16_t>(depths), days));
    put(root + "/depthnorm_run", "prof_jan_" + std::to_string(depths),
        std::string("\x08 SUP JAN") + climatol_bytes(static_cast<std::int16_t>(depths), days));
  }
  return 0;
}

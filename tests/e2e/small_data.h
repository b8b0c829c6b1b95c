// A small lake data base and profile file, for runs whose data hardly matters.
#pragma once

#include <cstdint>
#include <string>

#include "tools/climatol_writer.h"
#include "tools/lakebase_writer.h"

namespace testing_support {

inline lakefile::LakeBase small_base() {
  lakefile::LakeBase b;
  b.record_length = 48 + 6;
  b.point_count = 6;
  b.image_rows = 2;
  b.image_columns = 3;
  b.start_row = 100;
  b.start_column = 200;
  b.end_row = 102;
  b.end_column = 203;
  b.title = "Shared machine lake, 30 chars.";
  for (int i = 1; i <= 6; ++i) {
    b.pixel_index.push_back(static_cast<std::int16_t>(i));
    b.depths.push_back(static_cast<std::int16_t>(i * 5));
  }
  for (int d = 1; d <= 365; ++d) {
    lakefile::DailyImage im;
    im.head = {5.0f, 1.0f, 0.5f, 9.5f, 10.0f, 5.0f};
    for (int j = 1; j <= 6; ++j) im.codes.push_back(static_cast<std::uint8_t>((d + j * 40) % 256));
    b.days.push_back(im);
  }
  return b;
}

inline std::string small_profile() {
  lakefile::Climatol c;
  c.depth_count = 3;
  c.title = "Shared machine normals";
  c.subtitle = "three metres";
  c.days = lakefile::calendar_year(3, 100.0f, 0.0f, [](int doy, int metre) {
    return static_cast<std::int16_t>(doy * 3 + metre);
  });
  return lakefile::build_climatol(c);
}

}  // namespace testing_support

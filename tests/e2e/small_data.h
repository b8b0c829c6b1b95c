// A small lake data base and profile file, for runs whose data hardly matters.
#pragma once

#include <cstdint>
#include <string>

#include "tools/climatol_writer.h"
#include "tools/lakebase_builder.h"

namespace testing_support {

// Builds a six-point data base and a three-depth year of profiles from simple formulas, so the
// same inputs come out each time and callers only have to write them to a file.
inline lakefile::LakeBase small_base() {
  return lakefile::make_lakebase({.points = 6,
                                  .frame = {2, 3, 100, 200, 102, 203},
                                  .title = "Shared machine lake, 30 chars.",
                                  .depth = [](int i) { return static_cast<std::int16_t>(i * 5); },
                                  .codes = {1, 40, 0}});
}

inline std::string small_profile() {
  lakefile::Climatol c;
  // Must agree with the 3 passed to calendar_year. Values stay small: day 365 at metre 3 gives
  // 1098, well within 16 bits.
  c.depth_count = 3;
  c.title = "Shared machine normals";
  c.subtitle = "three metres";
  c.days = lakefile::calendar_year(3, 100.0f, 0.0f, [](int doy, int metre) {
    return static_cast<std::int16_t>(doy * 3 + metre);
  });
  return lakefile::build_climatol(c);
}

}  // namespace testing_support

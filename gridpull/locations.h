// The position of a gridpoint in the lake's image grid, from its pixel index.
#pragma once

#include <cstdint>
#include <source_location>

namespace gridpull {

struct PixelPosition {
  float row;     // image row: sub-image row from 0, plus the start row
  float column;  // image column: sub-image column from 1, plus the start column
};

// Pixel index p = (r - 1) x image columns + c of the sub-image. Image columns
// of 0 is the integer division fault.
PixelPosition pixel_position(std::int32_t p, std::int16_t image_columns, std::int16_t start_row,
                             std::int16_t start_column, std::source_location here = std::source_location::current());

}  // namespace gridpull

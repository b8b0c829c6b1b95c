// Conversion between latitude and longitude and the pixel column and row of
// the four Mercator image grids.
#pragma once

#include <cstdint>
#include <source_location>

namespace gridpull {

// direction 1: latitude and longitude (degrees, west positive) to column and
// row; any other value: column and row to latitude and longitude. An image
// grid outside 1 to 4 sets error_status to 1 and changes nothing else.
void MERCAT(float& latitude, float& longitude, float& column, float& row, std::int16_t& image_grid,
            std::int16_t& direction, std::int16_t& error_status,
            std::source_location call = std::source_location::current());

}  // namespace gridpull

// The depth rows of the report, edited without the layout walk: they are
// nearly all of the report. The walk with kDepthRowLayout is the reference;
// every field comes out as the general edit routines make it.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

namespace depthnorm {

// The depth in metres, then the temperature of each day of the block.
inline constexpr std::string_view kDepthRowLayout = "I3, ' | ', 12F6.2";

inline constexpr std::size_t kDepthRowDays = 12;
inline constexpr std::size_t kDepthRowMax = 3 + 3 + kDepthRowDays * 6;
// Fields are copied 8 bytes at a time: 2 bytes more than the longest row.
using DepthRowRoom = std::array<char, kDepthRowMax + 2>;

// Edits the row into `out` and returns its length. A temperature that is not
// finite is the fatal NonFinite error at `here`, as the walk makes it.
std::size_t edit_depth_row(DepthRowRoom& out, std::int32_t depth, std::span<const float> temperatures,
                           std::source_location here = std::source_location::current());

}  // namespace depthnorm

// The fixed sizes and numbers the common layer is built with.
#pragma once

#include <cstddef>

namespace lake {

// Longest line one layout write can build; layouts that could pass it are refused.
inline constexpr std::size_t kMaxLine = 4096;
// A file line's CR LF.
inline constexpr std::size_t kLineEnd = 2;
// Most bytes an editor writes past the line it edits (a row plan's 8-byte copies).
inline constexpr std::size_t kPastLine = 14;
// Room for a line edited in place: the line, its CR LF and the bytes an
// editor may write past them.
inline constexpr std::size_t kLineRoom = kMaxLine + kLineEnd + kPastLine;
// Largest d of Fw.d that layouts may hold.
inline constexpr int kMaxDecimals = 18;
// Longest file name the file system is asked for.
inline constexpr std::size_t kMaxName = 51;
// Lines reach the file system in blocks of this size; a record read uses the
// same block, which holds the longest record (32767 bytes).
inline constexpr std::size_t kBlockBytes = 64 * 1024;
// Files open at once.
inline constexpr int kMaxUnits = 16;
// The console's unit number, shown as "*".
inline constexpr int kConsole = -1;

}  // namespace lake

// Lines of an output file: written into the unit's block, read back after
// a rewind. Internal to the common layer; io.cpp and row_plan.cpp call these.
#pragma once

#include <cstddef>
#include <source_location>
#include <span>
#include <string_view>

#include "common/format.h"
#include "common/units.h"

namespace lake::detail {

// An open text file unit, or the fatal error (write: WriteFailed, read: ReadFailed).
Unit& text_unit(int number, bool for_write, std::source_location here);

// One line: begin, its characters in any number of parts, end (CR LF).
void text_begin_line(Unit& u, std::source_location here);
void text_put(Unit& u, std::string_view chars, std::source_location here);
void text_end_line(Unit& u, std::source_location here);

// A line edited in place: `size` bytes of room (the line, its CR LF and any
// bytes the editor writes past them), in the block when it has that much
// left and the unit is writing, else in a line buffer. Valid until the next
// line of any unit; a room larger than kMaxRoom is a build fault.
inline constexpr std::size_t kMaxRoom = kMaxLine + 16;
std::span<char> line_room(Unit& u, std::size_t size);
// The room's first `length` characters (at most its size - 2) become the
// next line: the same bytes, line and column as begin, put and end. In the
// block the interrupt handler sees the line only whole; from the buffer it
// goes in parts, as the block is written out when full.
void end_line(Unit& u, std::span<char> room, std::size_t length, std::source_location here);
// A whole line at once, through a room.
void text_line(Unit& u, std::string_view chars, std::source_location here);

// The next line without its line end; valid until the next read.
// No more data is the fatal end-of-file error.
std::string_view text_read_line(Unit& u, std::source_location here);

}  // namespace lake::detail

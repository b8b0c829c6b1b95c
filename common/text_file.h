// Lines of an output file: written into the unit's block, read back after
// a rewind. Internal to the common layer; io.cpp calls these.
#pragma once

#include <source_location>
#include <string_view>

#include "common/units.h"

namespace lake::detail {

// An open text file unit, or the fatal error (write: WriteFailed, read: ReadFailed).
Unit& text_unit(int number, bool for_write, std::source_location here);

// One line: begin, its characters in any number of parts, end (CR LF).
void text_begin_line(Unit& u, std::source_location here);
void text_put(Unit& u, std::string_view chars, std::source_location here);
void text_end_line(Unit& u, std::source_location here);
// A whole line at once: the same bytes, line and column as begin, put and end.
// When it fits in the block the interrupt handler sees it only whole
// (the same for the lines of a LineWriter, which text_file.cpp carries out).
void text_line(Unit& u, std::string_view chars, std::source_location here);

// The next line without its line end; valid until the next read.
// No more data is the fatal end-of-file error.
std::string_view text_read_line(Unit& u, std::source_location here);

}  // namespace lake::detail

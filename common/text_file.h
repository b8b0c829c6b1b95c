// Text files: the output file replacement, creation and rewind the programs
// call; and, inside the common layer, the lines of a file put into the
// unit's block and read back after a rewind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/units.h"

namespace lake {

// Existing file open with an error branch: false when it cannot be opened.
// For reading only: the replacement only checks the read-only attribute and
// deletes it, and a close without writing is no change to a file's watchers.
bool open_existing(int unit, std::string_view name, std::source_location here = std::source_location::current());
void create_new(int unit, std::string_view name, std::source_location here = std::source_location::current());
// Open as existing; if that worked, close with deletion; create anew.
void replace_output_file(int unit, std::string_view name, std::source_location here = std::source_location::current());
void rewind_unit(int unit, std::source_location here = std::source_location::current());

}  // namespace lake

namespace lake::detail {

enum class Access : std::uint8_t { Read, Write };

// An open text file unit, or the fatal error (Write: WriteFailed, Read: ReadFailed).
Unit& find_text_unit(int number, Access access, std::source_location here);
// Rows come by the thousand to one unit: the entry found last is tried first.
extern Unit* g_last_text_unit;
inline Unit& text_unit(int number, Access access, std::source_location here) {
  Unit* const u = g_last_text_unit;
  if (u != nullptr && u->number == number && u->kind == UnitKind::Text && u->open.load(std::memory_order_relaxed)) {
    return *u;
  }
  return find_text_unit(number, access, here);
}

// A line edited in place in the block: room for `size` bytes (the line, its
// CR LF and any bytes the editor writes past them; UnitLine::room counts
// them) after what the block holds, or nullptr when it has less left or the
// unit is not writing.
inline char* room_in_block(Unit& u, std::size_t size) {
  const std::size_t held = u.held.load(std::memory_order_relaxed);
  if (u.mode != TextMode::Write || size > kBlockBytes - held) {
    return nullptr;
  }
  return reinterpret_cast<char*>(u.block.data() + held);
}
// The line commit, in a room room_in_block gave for the line and its CR LF:
// the room's first `length` characters and CR LF become the next line; the
// unit's line count goes on by one and its column is the line's length. The
// held length is stored after the line's bytes, so the stop's end sees the
// line only whole.
inline void commit_in_block(Unit& u, std::size_t length) {
  const std::size_t held = u.held.load(std::memory_order_relaxed);
  unsigned char* const at = u.block.data() + held;
  at[length] = '\r';
  at[length + 1] = '\n';
  ++u.record;
  u.column = static_cast<std::int64_t>(length);
  u.held.store(held + length + kLineEnd, std::memory_order_release);
}

// Room for a line of a file edited outside the block (room_in_block had
// none), kLineRoom bytes; then given to text_line.
char* waiting_line_room();
// The line (at most kLineRoom - kLineEnd characters) becomes the file's next
// line. A line that does not fit what the block has left fills it, the block
// goes out whole and the next one starts with the line's rest, under one
// hold: whenever a stop comes, the file ends at a line end.
void text_line(Unit& u, std::string_view chars, std::source_location here);

// The next line without its line end; valid until the next read.
// No more data is the fatal end-of-file error.
std::string_view text_read_line(Unit& u, std::source_location here);

}  // namespace lake::detail

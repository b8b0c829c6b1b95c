// Text files: the output file replacement, creation, rewind and closing the
// programs call; and, inside the common layer, the lines of a file written
// into the unit's block and read back after a rewind.
#pragma once

#include <atomic>
#include <cstddef>
#include <source_location>
#include <stdexcept>
#include <span>
#include <string_view>

#include "common/layout_walk.h"
#include "common/units.h"

namespace lake {

enum class Disposition : std::uint8_t { Keep, Delete };

// Existing file open with an error branch: false when it cannot be opened.
bool open_existing(int unit, std::string_view name, Here here = Here::current());
void create_new(int unit, std::string_view name, Here here = Here::current());
// Open as existing; if that worked, close with deletion; create anew.
void replace_output_file(int unit, std::string_view name, Here here = Here::current());
void rewind_unit(int unit, Here here = Here::current());
// Closes any unit (record file or text file); a unit not open: nothing.
void close_unit(int unit, Disposition disposition = Disposition::Keep, Here here = Here::current());

}  // namespace lake

namespace lake::detail {

// The entry a unit is opened into: a name longer than the file system takes
// is fatal, the unit is closed if open, and no free entry is fatal too.
Unit& entry_to_open(int unit, std::string_view name, std::source_location here);

// An open text file unit, or the fatal error (write: WriteFailed, read: ReadFailed).
Unit& find_text_unit(int number, bool for_write, std::source_location here);
// Rows come by the thousand to one unit: the entry found last is tried first.
extern Unit* g_last_text_unit;
inline Unit& text_unit(int number, bool for_write, std::source_location here) {
  Unit* const u = g_last_text_unit;
  if (u != nullptr && u->number == number && u->kind == UnitKind::Text && u->open.load(std::memory_order_relaxed)) {
    return *u;
  }
  return find_text_unit(number, for_write, here);
}

// A line edited in place in the block: room for `size` bytes (the line, its
// CR LF and any bytes the editor writes past them) after what the block
// holds, or nullptr when it has less left or the unit is not writing.
inline char* room_in_block(Unit& u, std::size_t size) {
  const std::size_t held = u.held.load(std::memory_order_relaxed);
  if (u.mode != TextMode::Write || size > kBlockBytes - held) {
    return nullptr;
  }
  return reinterpret_cast<char*>(u.block.data() + held);
}
// The line commit: the room's first `length` characters and CR LF become the
// next line, with the line and column of begin, put and end. The held length
// is stored after the line's bytes, so the interrupt handler sees it only whole.
inline void commit_in_block(Unit& u, std::size_t length) {
  const std::size_t held = u.held.load(std::memory_order_relaxed);
  if (length + 2 > kBlockBytes - held) {
    throw std::logic_error("a line longer than its room");
  }
  unsigned char* const at = u.block.data() + held;
  at[length] = '\r';
  at[length + 1] = '\n';
  ++u.record;
  u.column = static_cast<std::int64_t>(length);
  u.held.store(held + length + 2, std::memory_order_release);
}
// A whole line at once, of its characters in any number of parts: in the
// block when it fits, so the interrupt handler sees it only whole; across the
// block's end as the block is written out when full.
void text_line(Unit& u, std::span<const std::string_view> parts, std::source_location here);
void text_line(Unit& u, std::string_view chars, std::source_location here);

// The next line without its line end; valid until the next read.
// No more data is the fatal end-of-file error.
std::string_view text_read_line(Unit& u, std::source_location here);

}  // namespace lake::detail

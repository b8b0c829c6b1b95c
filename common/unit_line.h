// One way into a unit for a line, the screen and a text file alike: room
// for the line, then its commit. The message lines and the row plans edit
// into the room; the layout walk builds each line in its own buffer, which
// its sink copies in. The choice between a file and the screen is made here.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/console.h"
#include "common/limits.h"
#include "common/text_file.h"

namespace lake::detail {

// How a line ends: Open for a layout's $, which on the screen takes the
// advance away from the next line; a file's line ends with CR LF either way.
enum class LineEnd : std::uint8_t { Closed, Open };

class UnitLine {
 public:
  // The console, or an open text file (else the fatal write error at `here`).
  [[gnu::always_inline]] UnitLine(int unit, std::source_location here)
      : here_(here), file_(unit == kConsole ? nullptr : &text_unit(unit, Access::Write, here)) {}

  bool screen() const { return file_ == nullptr; }

  // Room for a line of n bytes: its characters and the bytes the editor
  // writes past them, at most kMaxLine + kPastLine. Its line end is counted
  // here, never by a caller. In a file's block when it has that much left.
  [[gnu::always_inline]] char* room(std::size_t n) {
    assert(n <= kMaxLine + kPastLine);
    const std::size_t size = n + kLineEnd;
    if (file_ != nullptr) {
      if (char* at = room_in_block(*file_, size)) {
        room_ = at;
        in_block_ = true;
        return at;
      }
      in_block_ = false;
      room_ = waiting_line_room();
      return room_;
    }
    in_block_ = false;
    room_ = console_room();
    return room_;
  }

  // The room's first `length` characters (at most the n it was asked for)
  // become the unit's next line.
  [[gnu::always_inline]] void commit(std::size_t length, LineEnd end = LineEnd::Closed) {
    if (in_block_) {
      commit_in_block(*file_, length);
    } else if (file_ != nullptr) {
      text_line(*file_, {room_, length}, here_);
    } else {
      console_line({room_, length}, end == LineEnd::Open, here_);
    }
  }

 private:
  std::source_location here_;
  Unit* file_;
  char* room_ = nullptr;
  bool in_block_ = false;
};

}  // namespace lake::detail

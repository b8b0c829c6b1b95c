// The unit table: every open file of a run by its unit number, in a fixed
// number of entries. A unit knows its name and where it stands, so that any
// failure can name them.
//
// An entry is free (open false) or open as a record file or a text file.
// A text file's mode changes only through set_mode, which checks it in
// debug builds:
//
//   (free entry) -> Opened   entered into the table, nothing done yet
//   Opened -> Write          created, or its first line written
//   Opened -> Read           its first line read, or rewound
//   Write  -> Read           rewound, or read on from where writing stopped
//   Read   -> Write          written after reading: the file is cut there
//   Read   -> Read           rewound
//
// Nothing goes back to Opened while open, and Write -> Write is no change
// (a caller that thinks it starts writing is wrong about the unit).
//
// Only an entry's open flag, its descriptor and its block's bytes from
// `sent` to `held` are read by the stop's end (stop.h): open and fd change
// under the hold, `held` is stored after the bytes it counts, and a line
// that crosses the block's end goes out with the block and starts the next
// one under one hold, so a stop sees whole lines.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/fatal.h"
#include "common/limits.h"
#include "common/platform.h"

namespace lake {

enum class Disposition : std::uint8_t { Keep, Delete };

// Closes any unit (record file or text file), writing out what it holds;
// with Delete the file is deleted after a clean close. A unit not open: nothing.
void close_unit(int unit, Disposition disposition = Disposition::Keep,
                std::source_location here = std::source_location::current());

}  // namespace lake

namespace lake::detail {

enum class UnitKind : std::uint8_t { Record, Text };
enum class TextMode : std::uint8_t { Opened, Write, Read };

// The changes of an open text unit's mode drawn above.
constexpr bool mode_change_allowed(TextMode from, TextMode to) {
  switch (to) {
    case TextMode::Opened:
      return false;
    case TextMode::Write:
      return from != TextMode::Write;
    case TextMode::Read:
      return true;
  }
  return false;
}

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

struct Unit {
  // Read by the stop's end.
  std::atomic<bool> open{false};
  std::atomic<int> fd{-1};
  std::atomic<std::size_t> held{0};  // bytes of the block: whole lines, or a part the file took
  std::atomic<std::size_t> sent{0};  // of them, those the file took before a failed write-out

  int number = 0;
  UnitKind kind = UnitKind::Text;
  std::array<char, kMaxName> name{};  // as the program built it
  std::size_t name_size = 0;
  platform::Path path;  // as found on disk

  std::int32_t record_length = 0;
  std::int64_t record_count = 0;
  std::int64_t record = 0;  // current record (record file) or line (text file)
  std::int64_t column = 0;

  Cause cause = Cause::None;  // of the last failure

  TextMode mode = TextMode::Opened;
  std::int64_t read_offset = 0;  // file offset just after the bytes in the block
  std::size_t read_pos = 0, read_len = 0;
  bool data_end = false;

  std::array<unsigned char, kBlockBytes> block;

  std::string_view name_view() const { return {name.data(), name_size}; }
};

// Every change of a unit's mode; a free entry only enters as Opened.
inline void set_mode(Unit& u, TextMode to) {
  assert(u.open.load(std::memory_order_relaxed) ? mode_change_allowed(u.mode, to) : to == TextMode::Opened);
  u.mode = to;
}

UnitReport report_of(const Unit& u, RecordPart part);
UnitReport report_of_name(std::string_view name, int number, Cause cause = Cause::None);

Unit* find_unit(int number);
// A free entry, or nullptr.
Unit* free_unit();
// The entry a unit is opened into: a name longer than the file system takes
// is fatal, the unit is closed if open, and no free entry is fatal too.
Unit& entry_to_open(int unit, std::string_view name, std::source_location here);
// Enters an entry that free_unit or entry_to_open gave, for the file opened.
void enter_unit(Unit& u, int number, UnitKind kind, std::string_view name, const platform::OpenFile& file);

// The block's bytes not yet in the file: what a write-out or the stop's end writes.
inline std::span<const unsigned char> unsent(const Unit& u) {
  const std::size_t from = u.sent.load(std::memory_order_relaxed);
  const std::size_t to = u.held.load(std::memory_order_acquire);
  return from < to ? std::span<const unsigned char>(u.block.data() + from, to - from)
                   : std::span<const unsigned char>();
}

// Writes out the block's bytes from `sent` to `end` (its held lines, or a
// block a crossing line has filled past them) and empties it. False when
// the file system took fewer (the unit's cause says why): the block keeps
// its held lines, and `sent` what the file took of them, so an end that
// writes the block again writes no byte twice.
bool write_out(Unit& u, std::size_t end);
inline bool write_block(Unit& u) { return write_out(u, u.held.load(std::memory_order_relaxed)); }

struct Failure {
  ErrorKind kind = ErrorKind::CannotClose;
  UnitReport report;
};

// Writes out, closes and (with Delete) deletes; the unit leaves the table in
// every case. False with the first failure; a failed write-out keeps the file.
bool close_entry(Unit& u, Disposition disposition, Failure& failure);
// Every file unit. Goes on after a failure; false with the first.
bool close_file_units(Failure& first);
// The stop's closing of the files: async-signal-safe, nothing deleted.
void close_units_on_stop();
// Run start: forgets whatever an earlier run left.
void reset_units();

}  // namespace lake::detail

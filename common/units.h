// The unit table: every open file of a run by its unit number, in a fixed
// number of entries. A unit knows its name and where it stands, so that any
// failure can name them; the interrupt handler reads the table as it stands.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <source_location>
#include <string_view>

#include "common/fatal.h"
#include "common/platform.h"

namespace lake {
enum class Disposition : std::uint8_t;  // text_file.h
}

namespace lake::detail {

inline constexpr int kMaxUnits = 16;
// Lines reach the file system in blocks of this size; a record read uses the
// same block, which holds the longest record (32767 bytes).
inline constexpr std::size_t kBlockBytes = 64 * 1024;

enum class UnitKind : std::uint8_t { Record, Text };
enum class TextMode : std::uint8_t { Opened, Write, Read };

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

struct Unit {
  // Read by the interrupt handler; open and fd change only with SIGINT held off.
  std::atomic<bool> open{false};
  std::atomic<int> fd{-1};
  std::atomic<std::size_t> held{0};  // collected bytes not yet written out

  int number = 0;
  UnitKind kind = UnitKind::Text;
  std::array<char, platform::kMaxName> name{};  // as the program built it
  std::size_t name_size = 0;
  platform::Path path;  // as found on disk

  std::int32_t record_length = 0;
  std::int64_t record_count = 0;
  std::int64_t record = 0;  // current record (record file) or line (text file)
  std::int64_t column = 0;

  platform::Cause cause = platform::Cause::None;  // of the last failure

  TextMode mode = TextMode::Opened;
  std::int64_t read_offset = 0;  // file offset just after the bytes in the block
  std::size_t read_pos = 0, read_len = 0;
  bool data_end = false;

  std::array<unsigned char, kBlockBytes> block;

  std::string_view name_view() const { return {name.data(), name_size}; }
};

// What the report shows of a unit, copied at the moment of the error.
struct UnitReport {
  bool console = false;  // unit shown as "*"
  int number = 0;
  std::array<char, 128> name{};
  std::size_t name_size = 0;  // 0: a file without a name
  bool with_record = false;
  std::int64_t record = 0;
  std::int64_t column = 0;
  platform::Cause cause = platform::Cause::None;  // what the system reported

  void set_name(std::string_view n);
  std::string_view name_view() const { return {name.data(), name_size}; }
};

UnitReport report_of(const Unit& u, bool with_record);
UnitReport report_of_name(std::string_view name, int number, platform::Cause cause = platform::Cause::None);

Unit* find_unit(int number);
Unit* free_unit();
// Enters an entry that free_unit gave and the caller filled.
void enter_unit(Unit& u, int number, UnitKind kind, std::string_view name, const platform::OpenFile& file);

// Writes out what the unit holds; false when the file system took fewer bytes
// (what it did not take is dropped; the unit's cause says why).
bool write_out(Unit& u);

struct Failure {
  ErrorKind kind = ErrorKind::CannotClose;
  UnitReport report;
};

// Writes out, closes and (with Delete) deletes; the unit leaves the table in
// every case. False with the first failure; a failed write-out keeps the file.
bool close_entry(Unit& u, Disposition disposition, Failure& failure);
// Every file unit, then the console. Goes on after a failure; false with the first.
bool close_all_units(Failure& first);
// The interrupt's closing: async-signal-safe, nothing deleted.
void close_all_on_interrupt();
// Run start: forgets whatever an earlier run left.
void reset_units();

// The interrupt key held off without a system call: a key that arrives in a
// hold is left pending and the outermost hold's end carries it out.
void hold_interrupt();
void release_interrupt();
bool interrupt_deferred();  // called by the handler: true when a hold is in force
[[noreturn]] void end_on_interrupt();

class InterruptHold {
 public:
  InterruptHold() { hold_interrupt(); }
  ~InterruptHold() { release_interrupt(); }
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;
};

}  // namespace lake::detail

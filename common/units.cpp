/*
 * Keeps the run's open files in a fixed table and takes each entry from free to open and back. A
 * unit enters through entry_to_open and then enter_unit, its block goes out through write_out, and
 * close_entry frees it even when writing or closing fails. The open flag decides whether an entry
 * counts, as a closed one keeps leftovers such as its number. A failure leaves its cause in the
 * unit, from where it is copied into a report.
 */
#include "common/units.h"

#include <cstring>

#include "common/stop.h"

namespace lake::detail {
namespace {

std::array<Unit, kMaxUnits> g_units;

}  // namespace

UnitReport report_of(const Unit& u, RecordPart part) {
  UnitReport r;
  r.number = u.number;
  r.set_name(u.name_view());
  r.record_part = part;
  r.record = u.record;
  r.column = u.column;
  r.cause = u.cause;
  return r;
}

UnitReport report_of_name(std::string_view name, int number, Cause cause) {
  UnitReport r;
  r.number = number;
  r.set_name(name);
  r.cause = cause;
  return r;
}

Unit* find_unit(int number) {
  for (Unit& u : g_units) {
    if (u.open.load() && u.number == number) return &u;
  }
  return nullptr;
}

Unit* free_unit() {
  for (Unit& u : g_units) {
    if (!u.open.load()) return &u;
  }
  return nullptr;
}

void enter_unit(Unit& u, int number, UnitKind kind, std::string_view name, const platform::OpenFile& file) {
  u.number = number;
  u.kind = kind;
  u.name_size = name.size() < u.name.size() ? name.size() : u.name.size();
  std::memcpy(u.name.data(), name.data(), u.name_size);
  u.path = file.path;
  u.record_length = 0;
  u.record_count = 0;
  u.record = 0;
  u.column = 0;
  u.cause = Cause::None;
  // The mode is set while the entry is still free, since the assert in set_mode refuses Opened for
  // an open one.
  set_mode(u, TextMode::Opened);
  u.read_offset = 0;
  u.read_pos = u.read_len = 0;
  u.data_end = false;
  StopHold hold;
  u.sent.store(0);
  u.held.store(0);
  u.fd.store(file.fd);
  u.open.store(true);
}

Unit& entry_to_open(int unit, std::string_view name, std::source_location here) {
  if (name.size() > kMaxName) {
    fatal_with(ErrorKind::NameTooLong, report_of_name(name, unit), here);
  }
  // Closing comes before the search, so reopening a unit in a full table finds the entry it has
  // just freed.
  close_unit(unit, Disposition::Keep, here);
  Unit* u = free_unit();
  if (u == nullptr) fatal(ErrorKind::TooManyFiles, here);
  return *u;
}

bool write_out(Unit& u, std::size_t end) {
  StopHold hold;
  const std::size_t from = u.sent.load();
  std::size_t took = 0;
  const Cause cause =
      end <= from ? Cause::None : platform::write_all(u.fd.load(), u.block.data() + from, end - from, took);
  if (cause == Cause::None) {
    u.held.store(0);
    u.sent.store(0);
    return true;
  }
  u.cause = cause;
  // Counts run from the block's start. With sent 0, held 80 and end 100, a file that takes 50
  // leaves bytes 50 to 79 waiting; one that takes 90 moves both counts to 90 and leaves none.
  const std::size_t taken = from + took;
  // A crossing line the file took a part of stays cut there: `held` moves
  // to where the file ends, and nothing of the line waits to be written.
  if (taken > u.held.load()) u.held.store(taken);
  u.sent.store(taken);
  return false;
}

bool close_entry(Unit& u, Disposition disposition, Failure& failure) {
  bool ok = true;
  const auto fail = [&](ErrorKind kind, RecordPart part) {
    // Only the first failure is kept. Its report copies the cause now, so a later cause stored in
    // the unit does not change it.
    if (ok) failure = {kind, report_of(u, part)};
    ok = false;
  };
  StopHold hold;
  if (!write_block(u)) fail(ErrorKind::WriteFailed, RecordPart::Shown);
  const int fd = u.fd.load();
  // Asked before the close, while the descriptor is still open.
  const bool read_only = disposition == Disposition::Delete && platform::is_read_only(fd);
  if (const Cause cause = platform::close_file(fd); cause != Cause::None) {
    u.cause = cause;
    fail(ErrorKind::CannotClose, RecordPart::Omitted);
  }
  // A file is deleted only after a clean close; a read-only one stays as it is.
  if (ok && disposition == Disposition::Delete) {
    u.cause = read_only ? Cause::ReadOnlyFile : platform::remove_file(u.path);
    if (u.cause != Cause::None) fail(ErrorKind::CannotDelete, RecordPart::Omitted);
  }
  u.fd.store(-1);
  u.open.store(false);
  return ok;
}

bool close_file_units(Failure& first) {
  bool ok = true;
  Failure f;
  for (Unit& u : g_units) {
    if (!u.open.load()) continue;
    // close_entry stands first in the condition, so units after a failed one are still closed.
    if (!close_entry(u, Disposition::Keep, f) && ok) {
      first = f;
      ok = false;
    }
  }
  return ok;
}

void close_units_on_stop() {
  for (Unit& u : g_units) {
    if (!u.open.load()) continue;
    const int fd = u.fd.load();
    const std::span<const unsigned char> rest = unsent(u);
    if (!rest.empty()) platform::write_all(fd, rest.data(), rest.size());
    platform::close_file(fd);
  }
}

void reset_units() {
  StopHold hold;
  for (Unit& u : g_units) {
    // Only a run that ended by an exception of its own leaves units open.
    if (u.open.load()) platform::close_file(u.fd.load());
    u.open.store(false);
    u.fd.store(-1);
    u.held.store(0);
    u.sent.store(0);
  }
}

}  // namespace lake::detail

namespace lake {

void close_unit(int unit, Disposition disposition, std::source_location here) {
  detail::Unit* u = detail::find_unit(unit);
  if (u == nullptr) return;
  detail::Failure failure;
  // The entry is already free here, so the error is told from the report, not from the unit.
  if (!detail::close_entry(*u, disposition, failure)) detail::fatal_with(failure.kind, failure.report, here);
}

}  // namespace lake

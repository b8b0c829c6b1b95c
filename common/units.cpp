#include "common/units.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/console.h"
#include "common/text_file.h"

namespace lake::detail {
namespace {

std::array<Unit, kMaxUnits> g_units;

// Holds in force; the handler that finds one leaves the key pending and the
// outermost hold's end carries it out.
std::atomic<int> g_hold_depth{0};
std::atomic<bool> g_interrupt_pending{false};

}  // namespace

void hold_interrupt() { g_hold_depth.fetch_add(1); }

void release_interrupt() {
  if (g_hold_depth.fetch_sub(1) != 1 || !g_interrupt_pending.load()) return;
  // Held again for the end: a second key finds it under way and waits.
  g_hold_depth.fetch_add(1);
  end_on_interrupt();
}

bool interrupt_deferred() {
  if (g_hold_depth.load() == 0) return false;
  g_interrupt_pending.store(true);
  return true;
}

void end_on_interrupt() {
  close_all_on_interrupt();
  ::_exit(1);
}

void UnitReport::set_name(std::string_view n) {
  name_size = n.size() < name.size() ? n.size() : name.size();
  if (name_size > 0) std::memcpy(name.data(), n.data(), name_size);  // an empty name may have no storage
}

UnitReport report_of(const Unit& u, bool with_record) {
  UnitReport r;
  r.number = u.number;
  r.set_name(u.name_view());
  r.with_record = with_record;
  r.record = u.record;
  r.column = u.column;
  r.cause = u.cause;
  return r;
}

UnitReport report_of_name(std::string_view name, int number, platform::Cause cause) {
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
  u.cause = platform::Cause::None;
  u.mode = TextMode::Opened;
  u.read_offset = 0;
  u.read_pos = u.read_len = 0;
  u.data_end = false;
  InterruptHold hold;
  u.held.store(0);
  u.fd.store(file.fd);
  u.open.store(true);
}

bool write_out(Unit& u) {
  InterruptHold hold;
  const std::size_t n = u.held.load();
  const platform::Cause cause = n == 0 ? platform::Cause::None : platform::write_all(u.fd.load(), u.block.data(), n);
  u.held.store(0);
  if (cause == platform::Cause::None) return true;
  u.cause = cause;
  return false;
}

bool close_entry(Unit& u, Disposition disposition, Failure& failure) {
  bool ok = true;
  const auto fail = [&](ErrorKind kind, bool with_record) {
    if (ok) failure = {kind, report_of(u, with_record)};
    ok = false;
  };
  InterruptHold hold;
  if (!write_out(u)) fail(ErrorKind::WriteFailed, true);
  const int fd = u.fd.load();
  const bool read_only = disposition == Disposition::Delete && platform::is_read_only(fd);
  if (!platform::close_file(fd)) {
    u.cause = platform::cause_of(errno);
    fail(ErrorKind::CannotClose, false);
  }
  // A file is deleted only after a clean close; a read-only one stays as it is.
  if (ok && disposition == Disposition::Delete) {
    u.cause = read_only ? platform::Cause::ReadOnlyFile : platform::remove_file(u.path);
    if (u.cause != platform::Cause::None) fail(ErrorKind::CannotDelete, false);
  }
  u.fd.store(-1);
  u.open.store(false);
  return ok;
}

bool close_all_units(Failure& first) {
  bool ok = true;
  Failure f;
  for (Unit& u : g_units) {
    if (!u.open.load()) continue;
    if (!close_entry(u, Disposition::Keep, f) && ok) {
      first = f;
      ok = false;
    }
  }
  if (!console_close() && ok) {
    first = {ErrorKind::WriteFailed, console_report(false, true)};
    ok = false;
  }
  return ok;
}

void close_all_on_interrupt() {
  for (Unit& u : g_units) {
    if (!u.open.load()) continue;
    const int fd = u.fd.load();
    const std::size_t n = u.held.load();
    if (n > 0) platform::write_all(fd, u.block.data(), n);
    platform::close_file(fd);
  }
  console_close_on_interrupt();
}

void reset_units() {
  InterruptHold hold;
  for (Unit& u : g_units) {
    // Only a run that ended by an exception of its own leaves units open.
    if (u.open.load()) platform::close_file(u.fd.load());
    u.open.store(false);
    u.fd.store(-1);
    u.held.store(0);
  }
}

}  // namespace lake::detail

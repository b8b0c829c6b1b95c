#include "common/text_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "common/chars.h"
#include "common/layout_walk.h"
#include "common/file_name.h"
#include "common/layout_io.h"

namespace lake {

using detail::Unit;

namespace {

std::array<char, kMaxLine> g_line;  // the line read last; the rest of a longer one is skipped

void append(Unit& u, std::string_view bytes, bool counts, Here here) {
  std::size_t held = u.held.load();
  while (!bytes.empty()) {
    if (held == detail::kBlockBytes) {
      if (!detail::write_out(u)) detail::fatal_with(ErrorKind::WriteFailed, detail::report_of(u, true), here);
      held = 0;
    }
    const std::size_t n = std::min(bytes.size(), detail::kBlockBytes - held);
    std::memcpy(u.block.data() + held, bytes.data(), n);
    held += n;
    u.held.store(held, std::memory_order_release);  // the interrupt handler writes out no more than this
    bytes.remove_prefix(n);
    if (counts) u.column += static_cast<std::int64_t>(n);
  }
}

// Writing after reading cuts the file off where the reading stands.
void start_writing(Unit& u, Here here) {
  if (u.mode == detail::TextMode::Read) {
    const std::int64_t at = u.read_offset - static_cast<std::int64_t>(u.read_len - u.read_pos);
    if (!platform::cut_file(u.fd.load(), at)) {
      detail::fatal_with(ErrorKind::WriteFailed, detail::report_of(u, true), here);
    }
    u.read_pos = u.read_len = 0;
  }
  u.mode = detail::TextMode::Write;
}

void start_reading(Unit& u, Here here) {
  if (u.mode == detail::TextMode::Write) {
    // Without a rewind, reading goes on from the end of what was written.
    if (!detail::write_out(u)) detail::fatal_with(ErrorKind::WriteFailed, detail::report_of(u, true), here);
    u.read_offset = platform::write_position(u.fd.load());
    if (u.read_offset < 0) detail::fatal_with(ErrorKind::ReadFailed, detail::report_of(u, true), here);
  } else if (u.mode == detail::TextMode::Opened) {
    u.read_offset = 0;
  }
  u.mode = detail::TextMode::Read;
}

// The next block of the file's bytes; false at the end of them.
[[gnu::noinline]] bool refill(Unit& u, Here here) {
  const long n = platform::read_at(u.fd.load(), u.block.data(), u.block.size(), u.read_offset);
  if (n < 0) {
    u.cause = platform::cause_of(errno);
    detail::fatal_with(ErrorKind::ReadFailed, detail::report_of(u, true), here);
  }
  if (n == 0) return false;
  u.read_len = static_cast<std::size_t>(n);
  u.read_pos = 0;
  u.read_offset += n;
  return true;
}

// -1 at the end of the file's bytes.
inline int next_byte(Unit& u, Here here) {
  if (u.read_pos == u.read_len && !refill(u, here)) return -1;
  return u.block[u.read_pos++];
}

}  // namespace

namespace detail {

Unit* g_last_text_unit = nullptr;

Unit& find_text_unit(int number, bool for_write, Here here) {
  Unit* u = find_unit(number);
  if (u == nullptr || u->kind != UnitKind::Text) {
    const UnitReport report = u != nullptr ? report_of(*u, false) : report_of_name({}, number);
    fatal_with(for_write ? ErrorKind::WriteFailed : ErrorKind::ReadFailed, report, here);
  }
  g_last_text_unit = u;
  return *u;
}

void text_line(Unit& u, std::span<const std::string_view> parts, Here here) {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  char* room = room_in_block(u, size + 2);
  if (room == nullptr) {
    if (u.mode != TextMode::Write) start_writing(u, here);
    if (size + 2 <= kBlockBytes) {
      // The block goes out at a line end and the line waits whole for the
      // next one: a stop during the write leaves the file with whole lines.
      // A failed write names the line, complete as edited.
      if (u.held.load(std::memory_order_relaxed) + size + 2 > kBlockBytes && !write_out(u)) {
        UnitReport report = report_of(u, true);
        report.record = u.record + 1;
        report.column = static_cast<std::int64_t>(size);
        fatal_with(ErrorKind::WriteFailed, report, here);
      }
      room = room_in_block(u, size + 2);
    }
  }
  if (room != nullptr) {
    for (const std::string_view part : parts) {
      if (!part.empty()) {
        std::memcpy(room, part.data(), part.size());
        room += part.size();
      }
    }
    commit_in_block(u, size);
    return;
  }
  // Longer than a block: in parts, as the block is written out when full.
  ++u.record;
  u.column = 0;
  for (const std::string_view part : parts) append(u, part, true, here);
  append(u, "\r\n", false, here);
}

void text_line(Unit& u, std::string_view chars, Here here) {
  text_line(u, std::span<const std::string_view>(&chars, 1), here);
}

std::string_view text_read_line(Unit& u, Here here) {
  if (u.mode != TextMode::Read) start_reading(u, here);
  ++u.record;
  u.column = 0;
  if (u.data_end) detail::fatal_with(ErrorKind::EndOfFile, detail::report_of(u, true), here);
  int c = next_byte(u, here);
  if (c < 0 || c == kCtrlZ) {
    u.data_end = true;
    detail::fatal_with(ErrorKind::EndOfFile, detail::report_of(u, true), here);
  }
  std::size_t size = 0;
  for (;;) {
    if (c == '\r') {
      next_byte(u, here);  // taken as the LF, whatever it is
      break;
    }
    if (size < g_line.size()) g_line[size++] = static_cast<char>(c);
    c = next_byte(u, here);
    if (c < 0 || c == kCtrlZ) {
      u.data_end = true;  // a partial last line
      break;
    }
  }
  return {g_line.data(), size};
}

}  // namespace detail

bool open_existing(int unit, std::string_view given, Here here) {
  const std::string_view name = file_name_of(given);
  if (name.size() > platform::kMaxName) return false;
  close_unit(unit, Disposition::Keep, here);
  Unit* u = detail::free_unit();
  if (u == nullptr) return false;
  platform::OpenFile file;
  if (platform::open_existing(name, file) != platform::OpenStatus::Ok) return false;
  detail::enter_unit(*u, unit, detail::UnitKind::Text, name, file);
  return true;
}

Unit& detail::entry_to_open(int unit, std::string_view name, Here here) {
  if (name.size() > platform::kMaxName) {
    fatal_with(ErrorKind::NameTooLong, report_of_name(name, unit), here);
  }
  close_unit(unit, Disposition::Keep, here);
  Unit* u = free_unit();
  if (u == nullptr) fatal(ErrorKind::TooManyFiles, here);
  return *u;
}

void create_new(int unit, std::string_view given, Here here) {
  const std::string_view name = file_name_of(given);
  Unit* const u = &detail::entry_to_open(unit, name, here);
  // No stop between the creation and the owner's bits: a file left without
  // them could be neither deleted nor replaced by the next run.
  detail::InterruptHold hold;
  platform::OpenFile file;
  switch (platform::create_new(name, file)) {
    case platform::CreateStatus::Ok:
      break;
    case platform::CreateStatus::Exists:
      detail::fatal_with(ErrorKind::FileExists, detail::report_of_name(name, unit, file.cause), here);
    case platform::CreateStatus::TooMany:
      fatal(ErrorKind::TooManyFiles, here);
    case platform::CreateStatus::Failed:
      detail::fatal_with(ErrorKind::CannotCreate, detail::report_of_name(name, unit, file.cause), here);
  }
  detail::enter_unit(*u, unit, detail::UnitKind::Text, name, file);
  u->mode = detail::TextMode::Write;
}

void replace_output_file(int unit, std::string_view name, Here here) {
  if (open_existing(unit, name, here)) close_unit(unit, Disposition::Delete, here);
  create_new(unit, name, here);
}

void rewind_unit(int unit, Here here) {
  Unit* u = detail::find_unit(unit);
  if (u == nullptr || u->kind != detail::UnitKind::Text) return;
  if (!detail::write_out(*u)) detail::fatal_with(ErrorKind::WriteFailed, detail::report_of(*u, true), here);
  u->mode = detail::TextMode::Read;
  u->read_offset = 0;
  u->read_pos = u->read_len = 0;
  u->data_end = false;
  u->record = 0;
  u->column = 0;
}

void close_unit(int unit, Disposition disposition, Here here) {
  Unit* u = detail::find_unit(unit);
  if (u == nullptr) return;
  detail::Failure failure;
  if (!detail::close_entry(*u, disposition, failure)) detail::fatal_with(failure.kind, failure.report, here);
}

}  // namespace lake

#include "common/text_file.h"

#include <array>
#include <cstring>

#include "common/chars.h"
#include "common/file_name.h"
#include "common/stop.h"

namespace lake {

using detail::Unit;

namespace {

std::array<char, kMaxLine> g_line;  // the line read last; the rest of a longer one is skipped

// A line edited outside the block.
std::array<char, kLineRoom> g_waiting;
static_assert(kLineRoom <= kBlockBytes, "a line's rest must fit the next block");

// Bytes [from, to) of the line and its CR LF, to `out`.
void copy_line_part(std::string_view chars, std::size_t from, std::size_t to, unsigned char* out) {
  static constexpr char kEnd[kLineEnd + 1] = "\r\n";
  for (std::size_t i = from; i < to; ++i) {
    *out++ = static_cast<unsigned char>(i < chars.size() ? chars[i] : kEnd[i - chars.size()]);
  }
}

// Writing after reading cuts the file off where the reading stands.
void start_writing(Unit& u, std::source_location here) {
  if (u.mode == detail::TextMode::Read) {
    const std::int64_t at = u.read_offset - static_cast<std::int64_t>(u.read_len - u.read_pos);
    if (!platform::cut_file(u.fd.load(), at)) {
      detail::fatal_with(ErrorKind::WriteFailed, detail::report_of(u, detail::RecordPart::Shown), here);
    }
    u.read_pos = u.read_len = 0;
  }
  detail::set_mode(u, detail::TextMode::Write);
}

void start_reading(Unit& u, std::source_location here) {
  if (u.mode == detail::TextMode::Write) {
    // Without a rewind, reading goes on from the end of what was written.
    if (!detail::write_block(u)) {
      detail::fatal_with(ErrorKind::WriteFailed, detail::report_of(u, detail::RecordPart::Shown), here);
    }
    u.read_offset = platform::write_position(u.fd.load());
    if (u.read_offset < 0) {
      detail::fatal_with(ErrorKind::ReadFailed, detail::report_of(u, detail::RecordPart::Shown), here);
    }
  } else if (u.mode == detail::TextMode::Opened) {
    u.read_offset = 0;
  }
  detail::set_mode(u, detail::TextMode::Read);
}

// The next block of the file's bytes; false at the end of them.
[[gnu::noinline]] bool refill(Unit& u, std::source_location here) {
  const platform::ReadResult got = platform::read_at(u.fd.load(), u.block.data(), u.block.size(), u.read_offset);
  if (got.failed()) {
    u.cause = got.cause;
    detail::fatal_with(ErrorKind::ReadFailed, detail::report_of(u, detail::RecordPart::Shown), here);
  }
  if (got.bytes == 0) return false;
  u.read_len = static_cast<std::size_t>(got.bytes);
  u.read_pos = 0;
  u.read_offset += got.bytes;
  return true;
}

// -1 at the end of the file's bytes.
inline int next_byte(Unit& u, std::source_location here) {
  if (u.read_pos == u.read_len && !refill(u, here)) return -1;
  return u.block[u.read_pos++];
}

}  // namespace

namespace detail {

Unit* g_last_text_unit = nullptr;

Unit& find_text_unit(int number, Access access, std::source_location here) {
  Unit* u = find_unit(number);
  if (u == nullptr || u->kind != UnitKind::Text) {
    const UnitReport report = u != nullptr ? report_of(*u, RecordPart::Omitted) : report_of_name({}, number);
    fatal_with(access == Access::Write ? ErrorKind::WriteFailed : ErrorKind::ReadFailed, report, here);
  }
  g_last_text_unit = u;
  return *u;
}

char* waiting_line_room() { return g_waiting.data(); }

void text_line(Unit& u, std::string_view chars, std::source_location here) {
  if (u.mode != TextMode::Write) start_writing(u, here);
  const std::size_t size = chars.size();
  const std::size_t held = u.held.load(std::memory_order_relaxed);
  if (held + size + kLineEnd <= kBlockBytes) {
    if (size > 0) std::memcpy(u.block.data() + held, chars.data(), size);
    commit_in_block(u, size);
    return;
  }
  // The block takes the line's start and goes out whole (whole 64 KiB writes
  // keep the file's pages whole); the next block starts with the rest. One
  // hold over the step: a stop sees the block with its whole lines, or the
  // next one beginning with the line's rest.
  StopHold hold;
  const std::size_t head = kBlockBytes - held;
  copy_line_part(chars, 0, head, u.block.data() + held);
  if (!write_out(u, kBlockBytes)) {
    // The line being written is named, with the column the block reached in it.
    UnitReport report = report_of(u, RecordPart::Shown);
    report.record = u.record + 1;
    report.column = static_cast<std::int64_t>(head < size ? head : size);
    fatal_with(ErrorKind::WriteFailed, report, here);
  }
  copy_line_part(chars, head, size + kLineEnd, u.block.data());
  ++u.record;
  u.column = static_cast<std::int64_t>(size);
  u.held.store(size + kLineEnd - head, std::memory_order_release);
}

std::string_view text_read_line(Unit& u, std::source_location here) {
  if (u.mode != TextMode::Read) start_reading(u, here);
  ++u.record;
  u.column = 0;
  if (u.data_end) detail::fatal_with(ErrorKind::EndOfFile, detail::report_of(u, RecordPart::Shown), here);
  int c = next_byte(u, here);
  if (c < 0 || c == kCtrlZ) {
    u.data_end = true;
    detail::fatal_with(ErrorKind::EndOfFile, detail::report_of(u, RecordPart::Shown), here);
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

bool open_existing(int unit, std::string_view given, std::source_location here) {
  const std::string_view name = file_name_of(given);
  if (name.size() > kMaxName) return false;
  close_unit(unit, Disposition::Keep, here);
  Unit* u = detail::free_unit();
  if (u == nullptr) return false;
  platform::OpenFile file;
  if (platform::open_existing(name, file) != platform::OpenStatus::Ok) return false;
  detail::enter_unit(*u, unit, detail::UnitKind::Text, name, file);
  return true;
}

void create_new(int unit, std::string_view given, std::source_location here) {
  const std::string_view name = file_name_of(given);
  Unit* const u = &detail::entry_to_open(unit, name, here);
  // No stop between the creation and the owner's bits: a file left without
  // them could be neither deleted nor replaced by the next run.
  detail::StopHold hold;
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
  detail::set_mode(*u, detail::TextMode::Write);
}

void replace_output_file(int unit, std::string_view name, std::source_location here) {
  if (open_existing(unit, name, here)) close_unit(unit, Disposition::Delete, here);
  create_new(unit, name, here);
}

void rewind_unit(int unit, std::source_location here) {
  Unit* u = detail::find_unit(unit);
  if (u == nullptr || u->kind != detail::UnitKind::Text) return;
  if (!detail::write_block(*u)) {
    detail::fatal_with(ErrorKind::WriteFailed, detail::report_of(*u, detail::RecordPart::Shown), here);
  }
  detail::set_mode(*u, detail::TextMode::Read);
  u->read_offset = 0;
  u->read_pos = u->read_len = 0;
  u->data_end = false;
  u->record = 0;
  u->column = 0;
}

}  // namespace lake

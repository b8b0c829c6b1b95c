#include "common/console.h"

#include <array>
#include <atomic>
#include <cstring>

#include "common/chars.h"
#include "common/limits.h"
#include "common/platform.h"
#include "common/stop.h"

namespace lake::detail {
namespace {

constexpr std::size_t kOutBytes = 8192;
constexpr std::size_t kInBytes = 4096;

struct Screen {
  std::atomic<int> fd{1};
  // The state as the line being built sees it ...
  bool in_use = false;
  bool mark = false;  // a $ line was finished: the next line gets no advance
  bool after_read = false;
  bool closed = false;
  // ... and as it stands on the screen, which the stop's end goes by.
  std::atomic<bool> shown_in_use{false}, shown_mark{false}, shown_after_read{false}, shown_closed{false};

  std::array<char, kOutBytes> pending{};
  std::size_t pending_size = 0;
  bool failed = false;  // a part of the current line could not be written
  Cause cause = Cause::None;
  std::int64_t lines = 0;
  std::int64_t column = 0;
};

struct Keyboard {
  int fd = 0;
  std::array<char, kInBytes> buffer{};
  std::size_t pos = 0, size = 0;
  std::array<char, kMaxLine> line{};  // the part of a line any layout can look at
  std::size_t line_size = 0;
  Cause cause = Cause::None;
  std::int64_t lines = 0;
  std::int64_t column = 0;
};

Screen g_out;
Keyboard g_in;
std::array<char, kLineRoom> g_room;  // the screen line being edited

// Sends what the line holds so far and makes the screen state the line's.
// The write is not held: a stop while the screen does not take the line
// ends the run at once, and what was not taken is dropped.
bool send_pending() {
  const Cause cause = platform::write_all(g_out.fd.load(), g_out.pending.data(), g_out.pending_size);
  g_out.pending_size = 0;
  if (cause != Cause::None) g_out.cause = cause;
  StopHold hold;  // the stop's end sees the four states together
  g_out.shown_in_use.store(g_out.in_use);
  g_out.shown_mark.store(g_out.mark);
  g_out.shown_after_read.store(g_out.after_read);
  g_out.shown_closed.store(g_out.closed);
  return cause == Cause::None;
}

void put_raw(std::string_view bytes) {
  while (!bytes.empty()) {
    if (g_out.pending_size == kOutBytes && !send_pending()) g_out.failed = true;
    const std::size_t n = std::min(bytes.size(), kOutBytes - g_out.pending_size);
    std::memcpy(g_out.pending.data() + g_out.pending_size, bytes.data(), n);
    g_out.pending_size += n;
    bytes.remove_prefix(n);
  }
}

void put_text(std::string_view chars) {
  put_raw(chars);
  g_out.column += static_cast<std::int64_t>(chars.size());
}

void advance(char control, bool after_read) {
  switch (control) {
    case '0':
      put_raw(after_read ? "\r\n" : "\r\n\n");
      return;
    case '1':
      put_raw(after_read ? "\r\f" : "\r\n\f");
      return;
    case '+':
      put_raw("\r");
      return;
    case '&':
      if (after_read) put_raw("\r");
      return;
    default:
      break;
  }
  if (control >= '2' && control <= '9') {
    put_raw("\r");
    for (int feeds = control - '0' + (after_read ? 0 : 1); feeds > 0; --feeds) put_raw("\n");
    return;
  }
  put_raw(after_read ? "\r" : "\r\n");
}

void begin_line() {
  ++g_out.lines;
  g_out.column = 0;
  g_out.in_use = true;
}

void control(char c) {
  if (g_out.after_read) {
    advance(c, true);
    g_out.after_read = false;
    g_out.mark = false;
  } else if (g_out.mark) {
    g_out.mark = false;
    put_raw(std::string_view(&c, 1));
  } else {
    advance(c, false);
  }
  g_out.column = 1;
}

// A line without even a control character still moves the screen on, by the
// advance of a blank; after a $ line there is no advance and nothing to show.
void control_of_empty_line() {
  if (g_out.after_read) {
    advance(' ', true);
    g_out.after_read = false;
  } else if (!g_out.mark) {
    advance(' ', false);
  }
  g_out.mark = false;
}

void finish_line(std::source_location here) {
  const bool ok = send_pending() && !g_out.failed;
  g_out.failed = false;
  if (!ok) {
    const UnitReport report = console_report(ConsoleSide::Output, RecordPart::Shown);
    fatal_with(ErrorKind::WriteFailed, report, here);
  }
}

enum : int { kEnd = -1, kFail = -2 };

int next_input_byte() {
  if (g_in.pos == g_in.size) {
    const platform::ReadResult got = platform::read_some(g_in.fd, g_in.buffer.data(), kInBytes);
    if (got.failed()) {
      g_in.cause = got.cause;
      return kFail;
    }
    if (got.bytes == 0) return kEnd;
    g_in.size = static_cast<std::size_t>(got.bytes);
    g_in.pos = 0;
  }
  return static_cast<unsigned char>(g_in.buffer[g_in.pos++]);
}

void keep(char c) {
  if (g_in.line_size < g_in.line.size()) g_in.line[g_in.line_size++] = c;
}

// Drops the rest of the physical line, its LF included.
bool skip_rest_of_line() {
  for (;;) {
    const int c = next_input_byte();
    if (c == kFail) return false;
    if (c == kEnd || c == '\n') return true;
  }
}

ConsoleRead read_input_line() {
  int c = next_input_byte();
  if (c == kFail) return ConsoleRead::Failed;
  if (c == kEnd) return ConsoleRead::End;
  if (c == kCtrlZ) {
    return skip_rest_of_line() ? ConsoleRead::End : ConsoleRead::Failed;
  }
  bool cr = false;  // a CR held back: it belongs to the line end if LF follows
  for (;;) {
    if (c == '\n') break;
    if (cr) keep('\r');
    cr = false;
    if (c == kCtrlZ) {
      if (!skip_rest_of_line()) return ConsoleRead::Failed;
      break;
    }
    if (c == '\r') {
      cr = true;
    } else {
      keep(static_cast<char>(c));
    }
    c = next_input_byte();
    if (c == kFail) return ConsoleRead::Failed;
    if (c == kEnd) {
      if (cr) keep('\r');
      break;
    }
  }
  return ConsoleRead::Line;
}

}  // namespace

void console_reset(int in_fd, int out_fd) {
  g_out.fd.store(out_fd);
  g_out.in_use = g_out.mark = g_out.after_read = g_out.closed = false;
  g_out.pending_size = 0;
  g_out.failed = false;
  g_out.cause = Cause::None;
  g_out.lines = g_out.column = 0;
  g_out.shown_in_use.store(false);
  g_out.shown_mark.store(false);
  g_out.shown_after_read.store(false);
  g_out.shown_closed.store(false);

  g_in.fd = in_fd;
  g_in.pos = g_in.size = 0;
  g_in.line_size = 0;
  g_in.cause = Cause::None;
  g_in.lines = g_in.column = 0;
}

char* console_room() { return g_room.data(); }

void console_line(std::string_view chars, bool dollar, std::source_location here) {
  begin_line();
  if (chars.empty()) {
    control_of_empty_line();
  } else {
    control(chars.front());
    put_text(chars.substr(1));
  }
  if (dollar) g_out.mark = true;
  finish_line(here);
}

ConsoleRead console_read_line(std::string_view& line) {
  ++g_in.lines;
  g_in.column = 0;
  g_in.line_size = 0;
  const ConsoleRead result = read_input_line();
  // The read notice, once the input is there (a stop while waiting
  // finds the prompt's mark still pending): the next line gets one line feed fewer.
  g_out.mark = false;
  g_out.after_read = true;
  g_out.shown_mark.store(false);
  g_out.shown_after_read.store(true);
  line = result == ConsoleRead::Line ? std::string_view(g_in.line.data(), g_in.line_size) : std::string_view();
  return result;
}

void console_set_read_column(std::int64_t column) { g_in.column = column; }

bool console_close() {
  if (g_out.closed) return true;
  g_out.closed = true;
  // The advance is this close's from here: a stop at its write must not send it again.
  g_out.shown_closed.store(true);
  if (g_out.in_use) {
    if (g_out.after_read) {
      put_raw("\r");
    } else if (!g_out.mark) {
      put_raw("\r\n");
    }
  }
  g_out.after_read = g_out.mark = false;
  const bool ok = send_pending() && !g_out.failed;
  g_out.failed = false;
  return ok;
}

void console_close_on_stop() {
  if (g_out.shown_closed.load() || !g_out.shown_in_use.load()) return;
  const int fd = g_out.fd.load();
  if (g_out.shown_after_read.load()) {
    platform::write_if_ready(fd, "\r", 1);
  } else if (!g_out.shown_mark.load()) {
    platform::write_if_ready(fd, "\r\n", 2);
  }
}

UnitReport console_report(ConsoleSide side, RecordPart part) {
  const bool reading = side == ConsoleSide::Input;
  UnitReport r;
  r.console = true;
  r.set_name(reading ? "STDIN" : "STDOUT");
  r.record_part = part;
  r.record = reading ? g_in.lines : g_out.lines;
  r.column = reading ? g_in.column : g_out.column;
  r.cause = reading ? g_in.cause : g_out.cause;
  return r;
}

}  // namespace lake::detail

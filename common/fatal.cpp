#include "common/fatal.h"

#include <array>
#include <string_view>

#include "common/interrupt.h"

namespace lake {
namespace {

struct Frame {
  const char* name = "";
  // The line the routine is executing, in its file; the innermost frame's
  // come from the error.
  std::uint_least32_t line = 0;
  const char* file = "";
};

constexpr int kMaxFrames = 64;
std::array<Frame, kMaxFrames> g_frames;
int g_depth = 0;

// The error being ended, as its report will show it.
struct Pending {
  bool active = false;
  ErrorKind kind = ErrorKind::NoMemory;
  bool with_unit = false;
  detail::UnitReport unit;
  std::array<detail::RoutineEntry, kMaxFrames> chain;
  int depth = 0;
};
Pending g_pending;

std::string_view without_folder(const char* path) {
  const std::string_view p(path);
  const std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

[[noreturn]] void end_fatal(ErrorKind kind, const detail::UnitReport* report, Here loc) {
  if (g_pending.active) throw RunEnd{4};  // the first error is the one reported
  // A stop waits until the report is out.
  detail::hold_interrupt();
  g_pending.active = true;
  g_pending.kind = kind;
  g_pending.with_unit = report != nullptr;
  if (report != nullptr) g_pending.unit = *report;
  g_pending.depth = g_depth;
  for (int i = 0; i < g_depth; ++i) {
    const Frame& f = g_frames[static_cast<std::size_t>(g_depth - 1 - i)];
    g_pending.chain[static_cast<std::size_t>(i)] = {f.name, i == 0 ? loc.line() : f.line,
                                                    without_folder(i == 0 ? loc.file_name() : f.file)};
  }
  throw RunEnd{4};
}

}  // namespace

void fatal(ErrorKind kind, Here loc) { end_fatal(kind, nullptr, loc); }

void detail::fatal_with(ErrorKind kind, const UnitReport& report, Here loc) { end_fatal(kind, &report, loc); }

void detail::write_fatal_report(int fd) {
  if (!g_pending.active) return;
  const Message message = message_with(g_pending.kind, g_pending.with_unit ? g_pending.unit.cause : Cause::None);
  write_report(fd, g_pending.kind, message.view(), g_pending.with_unit ? &g_pending.unit : nullptr,
               std::span<const RoutineEntry>(g_pending.chain.data(), static_cast<std::size_t>(g_pending.depth)));
  g_pending.active = false;
  release_interrupt();
}

void detail::reset_routines() {
  g_depth = 0;
  g_pending.active = false;
}

Routine::Routine(const char* name, Here call) {
  if (g_depth >= kMaxFrames) fatal(ErrorKind::NoMemory, call);
  if (g_depth > 0) {
    Frame& caller = g_frames[static_cast<std::size_t>(g_depth - 1)];
    caller.line = call.line();
    caller.file = call.file_name();
  }
  g_frames[static_cast<std::size_t>(g_depth)] = {name, 0, ""};
  ++g_depth;
}

Routine::~Routine() {
  if (g_depth > 0) --g_depth;
}

}  // namespace lake

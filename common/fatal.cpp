#include "common/fatal.h"

#include <array>
#include <atomic>
#include <span>
#include <string_view>

#include "common/platform.h"
#include "common/stop.h"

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

// The error being ended: the first, its report made at the error.
bool g_active = false;
detail::ReportText g_report;
enum : int { kNoReport, kReportReady, kReportSent };
std::atomic<int> g_report_state{kNoReport};
std::atomic<int> g_report_fd{2};

std::string_view without_folder(const char* path) {
  const std::string_view p(path);
  const std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

// `depth` routines of the chain are shown, from the innermost.
[[noreturn]] void end_fatal(ErrorKind kind, const detail::UnitReport* report, std::string_view detail,
                            std::source_location loc, int depth) {
  if (g_active) throw RunEnd{4};  // the first error is the one reported
  g_active = true;
  std::array<detail::RoutineEntry, kMaxFrames> chain;
  for (int i = 0; i < depth; ++i) {
    const Frame& f = g_frames[static_cast<std::size_t>(g_depth - 1 - i)];
    chain[static_cast<std::size_t>(i)] = {f.name, i == 0 ? loc.line() : f.line,
                                          without_folder(i == 0 ? loc.file_name() : f.file)};
  }
  const Message message = report != nullptr ? message_with(kind, report->cause) : message_with(kind, detail);
  detail::make_report(g_report, kind, message.view(), report,
                      std::span<const detail::RoutineEntry>(chain.data(), static_cast<std::size_t>(depth)));
  {
    // From here a stop ends the run as this error does: status 4, the report sent.
    detail::StopHold hold;
    g_report_state.store(kReportReady);
    detail::end_under_way(4);
  }
  throw RunEnd{4};
}

// Exactly one of the run's end and the stop's end sends the report.
bool take_report() {
  int ready = kReportReady;
  return g_report_state.compare_exchange_strong(ready, kReportSent);
}

}  // namespace

void fatal(ErrorKind kind, std::source_location loc) { end_fatal(kind, nullptr, {}, loc, g_depth); }

void detail::fatal_with(ErrorKind kind, const UnitReport& report, std::source_location loc) {
  end_fatal(kind, &report, {}, loc, g_depth);
}

void detail::internal_fault(std::string_view what) {
  // No routine chain: where the check failed is not known, and the routines
  // may be unwound already.
  end_fatal(ErrorKind::InternalFault, nullptr, what, std::source_location::current(), 0);
}

void detail::write_fatal_report() {
  if (!take_report()) return;
  // A failure changes nothing: the status is 4 all the same.
  platform::write_all(g_report_fd.load(), g_report.chars.data(), g_report.size);
}

void detail::write_fatal_report_on_stop() {
  if (take_report()) platform::write_if_ready(g_report_fd.load(), g_report.chars.data(), g_report.size);
}

void detail::reset_routines(int report_fd) {
  g_depth = 0;
  g_active = false;
  g_report_state.store(kNoReport);
  g_report_fd.store(report_fd);
}

Routine::Routine(const char* name, std::source_location call) {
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

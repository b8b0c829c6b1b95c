// The ends of a run: normal end, fatal-error report, interrupt; the routine
// chain; the run start.
#include "common/fatal.h"

#include <array>
#include <atomic>

#include "common/console.h"
#include "common/platform.h"
#include "common/report.h"
#include "common/units.h"

namespace lake {
namespace {

struct Frame {
  const char* name = "";
  std::uint_least32_t line = 0;  // the innermost frame's comes from the error
};

constexpr int kMaxFrames = 64;
std::array<Frame, kMaxFrames> g_frames;
int g_depth = 0;

std::atomic<int> g_err_fd{2};
bool g_ending = false;  // a fatal error is being reported

extern "C" void on_interrupt(int) {
  if (detail::interrupt_deferred()) return;  // the hold's end carries it out
  detail::end_on_interrupt();
}

}  // namespace

std::string_view message_of(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::FileMissing: return "File not found";
    case ErrorKind::FileAccess: return "File cannot be opened";
    case ErrorKind::TooManyFiles: return "Too many open files";
    case ErrorKind::RecordLengthLow: return "Record length zero or negative";
    case ErrorKind::RecordLengthHigh: return "Record length above 32767";
    case ErrorKind::NameTooLong: return "File name longer than 51 characters";
    case ErrorKind::FileExists: return "File already exists";
    case ErrorKind::CannotCreate: return "File cannot be created";
    case ErrorKind::CannotDelete: return "File cannot be deleted";
    case ErrorKind::CannotClose: return "File cannot be closed";
    case ErrorKind::EndOfFile: return "End of file encountered";
    case ErrorKind::ReadFailed: return "Read error";
    case ErrorKind::WriteFailed: return "Write error";
    case ErrorKind::BadField: return "Invalid character in numeric field";
    case ErrorKind::RecordNumber: return "Record number zero or negative";
    case ErrorKind::NoMemory: return "Not enough memory";
    case ErrorKind::Subscript: return "Subscript out of range";
    case ErrorKind::IntDivZero: return "Integer division by zero";
    case ErrorKind::FpInvalid: return "Floating-point invalid operation";
    case ErrorKind::FpDivZero: return "Floating-point division by zero";
    case ErrorKind::FpOverflow: return "Floating-point overflow";
    case ErrorKind::LogDomain: return "Logarithm of zero or a negative number";
    case ErrorKind::TanDomain: return "Tangent argument out of range";
    case ErrorKind::NonFinite: return "Real value not finite in I or F field";
  }
  return {};
}

namespace {

// What the system reported, as the report says it; nothing when unknown.
std::string_view cause_text(platform::Cause cause) {
  switch (cause) {
    case platform::Cause::None: return {};
    case platform::Cause::Folder: return "it is a folder, not a file";
    case platform::Cause::NotAFile: return "it is a device or a pipe, not a file";
    case platform::Cause::Denied: return "permission denied";
    case platform::Cause::ReadOnlyFile: return "the file is read-only";
    case platform::Cause::ReadOnlyFs: return "read-only file system";
    case platform::Cause::NoSpace: return "no space left on device";
    case platform::Cause::Quota: return "disk quota exceeded";
    case platform::Cause::TooLarge: return "file too large";
    case platform::Cause::BrokenPipe: return "the screen was closed (broken pipe)";
    case platform::Cause::InputOutput: return "input/output error";
    case platform::Cause::LinkLoop: return "it is a loop of symbolic links";
    case platform::Cause::Gone: return "the file or its folder is gone";
    case platform::Cause::BadStream: return "the stream is closed or open the wrong way";
    case platform::Cause::DanglingLink: return "it is a symbolic link to nothing";
    case platform::Cause::Shortened: return "the file got shorter while it was read";
    case platform::Cause::Other: return {};
  }
  return {};
}

// The kind's message, and what the system reported when it said why.
struct Message {
  std::array<char, 128> chars{};
  std::size_t size = 0;

  void add(std::string_view t) {
    const std::size_t n = t.size() < chars.size() - size ? t.size() : chars.size() - size;
    t.copy(chars.data() + size, n);
    size += n;
  }
  std::string_view view() const { return {chars.data(), size}; }
};

Message message_with(ErrorKind kind, platform::Cause cause) {
  Message m;
  m.add(message_of(kind));
  const std::string_view why = cause_text(cause);
  if (!why.empty() && m.size > 0) {
    m.add(": ");
    m.add(why);
  }
  return m;
}

// Both ends by error come here: the report of a unit, or none.
[[noreturn]] void end_fatal(ErrorKind kind, const detail::UnitReport* report, std::source_location loc) {
  if (g_ending) throw RunEnd{4};
  g_ending = true;
  // What the report shows is taken before anything is closed.
  const int depth = g_depth;
  std::array<detail::RoutineEntry, kMaxFrames> chain;
  for (int i = 0; i < depth; ++i) {
    const Frame& f = g_frames[static_cast<std::size_t>(depth - 1 - i)];
    chain[static_cast<std::size_t>(i)] = {f.name, i == 0 ? loc.line() : f.line};
  }
  detail::UnitReport unit;
  if (report != nullptr) unit = *report;

  detail::Failure ignored;
  detail::close_all_units(ignored);  // the console's end-of-run advance comes before the report
  const Message message = message_with(kind, unit.cause);
  detail::write_report(g_err_fd.load(), kind, message.view(), report != nullptr ? &unit : nullptr,
                       std::span<const detail::RoutineEntry>(chain.data(), static_cast<std::size_t>(depth)));
  throw RunEnd{4};
}

}  // namespace

void fatal(ErrorKind kind, std::source_location loc) { end_fatal(kind, nullptr, loc); }

void detail::fatal_with(ErrorKind kind, const UnitReport& report, std::source_location loc) {
  end_fatal(kind, &report, loc);
}

void normal_end(std::source_location loc) {
  detail::Failure failure;
  if (!detail::close_all_units(failure)) detail::fatal_with(failure.kind, failure.report, loc);
  throw RunEnd{0};
}

Routine::Routine(const char* name, std::source_location call) {
  if (g_depth >= kMaxFrames) fatal(ErrorKind::NoMemory, call);
  if (g_depth > 0) g_frames[static_cast<std::size_t>(g_depth - 1)].line = call.line();
  g_frames[static_cast<std::size_t>(g_depth)] = {name, 0};
  ++g_depth;
}

Routine::~Routine() {
  if (g_depth > 0) --g_depth;
}

void take_stop_signals() { platform::take_signals(on_interrupt); }

int run_program(const char* program, void (*body)(void*), void* context, const RunOptions& options) {
  // Signals first: a stop during the rest of the start ends the run as any other.
  platform::take_signals(options.interrupt_handler ? on_interrupt : nullptr);
  // Many runs may be made in one process: nothing of an earlier one is kept.
  detail::reset_units();
  detail::console_reset(options.in_fd, options.out_fd);
  g_err_fd.store(options.err_fd);
  g_depth = 0;
  g_ending = false;
  platform::set_extended_precision();

  struct GiveBack {
    ~GiveBack() {
      platform::release_folder();
      platform::give_back_signals();
    }
  } give_back;

  int status = 0;
  try {
    Routine main_routine(program);
    body(context);
    normal_end();
  } catch (const RunEnd& end) {
    status = end.status;
  }
  return status;
}

}  // namespace lake

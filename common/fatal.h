// The three ends of a run (normal end, fatal error, interrupt), the routine
// chain the fatal-error report shows, and the run wrapper.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>
#include <type_traits>

namespace lake {

// The source line an operation is called from: the fatal report names it.
using Here = std::source_location;

// One kind per row of the fatal-error table; each has its own message.
enum class ErrorKind : std::uint8_t {
  FileMissing = 1,   // file (or its directory) does not exist
  FileAccess,        // refused even for reading
  TooManyFiles,
  RecordLengthLow,   // record length 0 or less
  RecordLengthHigh,  // record length above 32767
  NameTooLong,       // file name longer than 51 characters
  FileExists,        // creation of an output file whose name exists
  CannotCreate,
  CannotDelete,
  CannotClose,
  EndOfFile,
  ReadFailed,
  WriteFailed,
  BadField,          // a character an integer or real field does not take
  RecordNumber,      // record number not positive
  NoMemory,
  Subscript,
  IntDivZero,
  FpInvalid,
  FpDivZero,
  FpOverflow,
  LogDomain,
  TanDomain,
  NonFinite,         // a real without a finite value edited by I or F
};

std::string_view message_of(ErrorKind kind);

// Thrown by the ends of a run to unwind to run_program; never caught elsewhere.
struct RunEnd {
  int status;
};

// A fatal error without a file: closes every unit, writes the report, ends
// the run with status 4. The report names loc's line for the innermost routine.
[[noreturn]] void fatal(ErrorKind kind, std::source_location loc = std::source_location::current());

namespace detail {
struct UnitReport;
// The common layer's way into a fatal error of a unit (file or console):
// what the report shows of it was taken at the failure (units.h).
[[noreturn]] void fatal_with(ErrorKind kind, const UnitReport& report, std::source_location loc);
}  // namespace detail

// Normal end (also the quit answers): closes every unit, then status 0
// (or 4 when a close fails).
[[noreturn]] void normal_end(std::source_location loc = std::source_location::current());

// Marks an active routine for the report. A subroutine takes the call site as
// a defaulted std::source_location parameter and passes it here, so the
// caller's current line is the line of the call.
class Routine {
 public:
  explicit Routine(const char* name, std::source_location call = std::source_location::current());
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
};

struct RunOptions {
  int in_fd = 0;
  int out_fd = 1;
  int err_fd = 2;
  bool interrupt_handler = true;  // off in harnesses that run many runs in one process
};

// The stop signals taken at once, before the program's own start-up: a stop
// from the first moment ends the run as any other. run_program keeps them.
void take_stop_signals();

// Run start, the program's body inside its main routine frame, and the end.
// Returns the exit status: 0, 4; an interrupt exits the process with 1.
int run_program(const char* program, void (*body)(void*), void* context, const RunOptions& options = {});

template <class F>
int run_program(const char* program, F&& body, const RunOptions& options = {}) {
  return run_program(
      program, [](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &body, options);
}

}  // namespace lake

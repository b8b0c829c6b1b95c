// A fatal error: what its report shows (the kind, the unit, the chain of
// active routines with their lines) is taken at the moment of the error;
// then the run unwinds to its end (run.h), which closes every unit and
// writes the report (fatal_report.h).
#pragma once

#include <cstdint>
#include <source_location>

#include "common/error_kind.h"
#include "common/fatal_report.h"

namespace lake {

// The source line an operation is called from: the fatal report names it.
using Here = std::source_location;

// Thrown by the ends of a run to unwind to run_program; never caught elsewhere.
struct RunEnd {
  int status;
};

// A fatal error without a file: the run ends with status 4. The report
// names loc's line for the innermost routine.
[[noreturn]] void fatal(ErrorKind kind, Here loc = Here::current());

namespace detail {
// The common layer's way into a fatal error of a unit (file or console):
// what the report shows of it was taken at the failure.
[[noreturn]] void fatal_with(ErrorKind kind, const UnitReport& report, Here loc);

// The end of a run that a fatal error ended, once its units are closed: the
// report, then the stop held off since the error is let go.
void write_fatal_report(int fd);
// Run start: no routine active, no error.
void reset_routines();
}  // namespace detail

// Marks an active routine for the report. A subroutine takes the call site as
// a defaulted std::source_location parameter and passes it here, so the
// caller's current line is the line of the call.
class Routine {
 public:
  explicit Routine(const char* name, Here call = Here::current());
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
};

}  // namespace lake

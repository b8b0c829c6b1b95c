// A fatal error: its report (the kind, the unit, the chain of active
// routines with their lines) is made at the moment of the error, and the
// fatal end is under way from then on; the run unwinds to its end (run.h),
// which closes every unit and sends the report (fatal_report.h).
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "common/error_kind.h"
#include "common/fatal_report.h"

namespace lake {

// Thrown by the ends of a run to unwind to run_program; never caught elsewhere.
struct RunEnd {
  int status;
};

// A fatal error without a file: the run ends with status 4. The report
// names loc's line for the innermost routine.
[[noreturn]] void fatal(ErrorKind kind, std::source_location loc = std::source_location::current());

namespace detail {
// The common layer's way into a fatal error of a unit (file or console):
// what the report shows of it was taken at the failure.
[[noreturn]] void fatal_with(ErrorKind kind, const UnitReport& report, std::source_location loc);

// A check of the program's own that failed (an exception the run did not
// expect): a fatal error without a unit or a routine chain.
[[noreturn]] void internal_fault(std::string_view what);

// The end of a run that a fatal error ended, once its units are closed: the
// report in one write, not held, so that a stop while the stream does not
// take it ends the run at once (with status 4). At most once.
void write_fatal_report();
// The same from the stop's end, when the report has not gone out yet: only
// what the stream takes at once. Async-signal-safe.
void write_fatal_report_on_stop();
// Run start: no routine active, no error; the report goes to `report_fd`.
void reset_routines(int report_fd);
}  // namespace detail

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

}  // namespace lake

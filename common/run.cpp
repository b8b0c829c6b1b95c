#include "common/run.h"

#include "common/console.h"
#include "common/folder_turn.h"
#include "common/interrupt.h"
#include "common/platform.h"
#include "common/units.h"

namespace lake {
namespace {

// The stop's end: what every file holds is written, then the screen's end-of-run advance.
void close_all_on_stop() {
  detail::close_units_on_stop();
  detail::console_close_on_stop();
}

// Every file unit, then the console. Goes on after a failure; false with the first.
bool close_all(detail::Failure& first) {
  bool ok = detail::close_file_units(first);
  if (!detail::console_close() && ok) {
    first = {ErrorKind::WriteFailed, detail::console_report(detail::ConsoleSide::Output, detail::RecordPart::Shown)};
    ok = false;
  }
  return ok;
}

}  // namespace

void take_stop_signals() { detail::catch_stops(close_all_on_stop); }

void normal_end(Here loc) {
  detail::Failure failure;
  if (!close_all(failure)) detail::fatal_with(failure.kind, failure.report, loc);
  throw RunEnd{0};
}

int run_program(const char* program, void (*body)(void*), void* context, const RunOptions& options) {
  // Signals first: a stop during the rest of the start ends the run as any other.
  platform::ignore_write_signals();
  if (options.interrupt_handler) take_stop_signals();
  // Many runs may be made in one process: nothing of an earlier one is kept.
  detail::reset_units();
  detail::console_reset(options.in_fd, options.out_fd);
  detail::reset_routines();
  platform::set_extended_precision();

  struct GiveBack {
    ~GiveBack() {
      detail::release_folder_turn();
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
    if (status == 4) {
      // The console's end-of-run advance comes before the report.
      detail::Failure ignored;
      close_all(ignored);
      detail::write_fatal_report(options.err_fd);
    }
  }
  return status;
}

}  // namespace lake

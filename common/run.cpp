#include "common/run.h"

#include <exception>

#include "common/console.h"
#include "common/folder_turn.h"
#include "common/platform.h"
#include "common/stop.h"
#include "common/units.h"

namespace lake {
namespace {

// The stop's end: what every file holds is written, then the screen's
// end-of-run advance, then a fatal end's report not yet sent.
void close_all_on_stop() {
  detail::close_units_on_stop();
  detail::console_close_on_stop();
  detail::write_fatal_report_on_stop();
}

// Every file unit, under the hold (a stop waits until each is written out
// and closed), then the console. Goes on after a failure; false with the first.
bool close_all(detail::Failure& first) {
  bool ok = false;
  {
    detail::StopHold hold;
    ok = detail::close_file_units(first);
  }
  if (!detail::console_close() && ok) {
    first = {ErrorKind::WriteFailed, detail::console_report(detail::ConsoleSide::Output, detail::RecordPart::Shown)};
    ok = false;
  }
  return ok;
}

// An exception nothing can catch: a program's constant refused while it is
// set up before main (a layout, a row plan), or one that is not a standard
// exception. It ends the run as an internal fault: files written out and
// closed, the screen's advance, the report, status 4.
[[noreturn]] void end_on_terminate() {
  const char* what = "an exception nothing caught";
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
  }
  try {
    detail::internal_fault(what);
  } catch (const RunEnd&) {
  }
  {
    detail::StopHold hold;
    detail::close_units_on_stop();
  }
  detail::console_close();
  detail::write_fatal_report();
  platform::exit_now(4);
}

}  // namespace

void start_catching_stops() {
  std::set_terminate(end_on_terminate);
  detail::catch_stops(close_all_on_stop);
}

void normal_end(std::source_location loc) {
  detail::Failure failure;
  {
    // Under way from here, status 0: a stop while the files are closed waits
    // for them, and a failing close makes the end fatal before it can come.
    detail::StopHold hold;
    detail::end_under_way(0);
    if (!detail::close_file_units(failure)) detail::fatal_with(failure.kind, failure.report, loc);
  }
  // A stop while the screen does not take the advance ends the run at once.
  if (!close_all(failure)) detail::fatal_with(failure.kind, failure.report, loc);
  throw RunEnd{0};
}

int run_program(const char* program, void (*body)(void*), void* context, const RunOptions& options) {
  // Signals first: a stop during the rest of the start ends the run as any other.
  platform::ignore_write_signals();
  detail::reset_holds();
  if (options.stop_handler) start_catching_stops();
  // Many runs may be made in one process: nothing of an earlier one is kept.
  detail::reset_units();
  detail::console_reset(options.in_fd, options.out_fd);
  detail::reset_routines(options.err_fd);
  platform::set_extended_precision();

  struct GiveBack {
    bool signals;
    ~GiveBack() {
      detail::release_folder_turn();
      // The programs keep their handlers to the exit: a stop after the end
      // finds the end under way and exits with its status, never killed.
      if (signals) platform::give_back_signals();
    }
  } give_back{!options.stop_handler};

  int status = 0;
  try {
    try {
      Routine main_routine(program);
      body(context);
      normal_end();
    } catch (const std::exception& e) {
      detail::internal_fault(e.what());
    }
  } catch (const RunEnd& end) {
    status = end.status;
    if (status == 4) {
      // The console's end-of-run advance comes before the report.
      detail::Failure ignored;
      close_all(ignored);
      detail::write_fatal_report();
    }
  }
  return status;
}

}  // namespace lake

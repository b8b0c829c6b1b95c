// A run: its start (the stop signals first), the program's body inside its
// main routine frame, and its three ends: the normal end, a fatal error
// (the report after every unit is closed) and a stop.
#pragma once

#include <type_traits>

#include "common/fatal.h"

namespace lake {

// Normal end (also the quit answers): closes every unit, then status 0
// (or 4 when a close fails). The end is under way from its call on.
[[noreturn]] void normal_end(std::source_location loc = std::source_location::current());

// The stop signals taken at once, before the program's own start-up: a stop
// from the first moment ends the run as any other. They are kept to the
// process's exit. An exception that reaches std::terminate from then on
// (one thrown while the program's constants are set up, before main) ends
// the run as an internal fault with status 4.
void start_catching_stops();

struct RunOptions {
  int in_fd = 0;
  int out_fd = 1;
  int err_fd = 2;
  // Off in harnesses that run many runs in one process: no stop handler,
  // and the signals given back at each run's end.
  bool stop_handler = true;
};

// Run start, the program's body inside its main routine frame, and the end.
// Returns the exit status: 0, 4 (a fatal error, or a standard exception the
// body let out: an internal fault); a stop exits the process with 1, or with
// the end's status once the end is under way.
int run_program(const char* program, void (*body)(void*), void* context, const RunOptions& options = {});

template <class F>
int run_program(const char* program, F&& body, const RunOptions& options = {}) {
  return run_program(
      program, [](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &body, options);
}

}  // namespace lake

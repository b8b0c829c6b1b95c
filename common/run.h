// A run: its start (the stop signals first), the program's body inside its
// main routine frame, and its three ends: the normal end, a fatal error
// (the report after every unit is closed) and a stop.
#pragma once

#include <type_traits>

#include "common/fatal.h"

namespace lake {

// Normal end (also the quit answers): closes every unit, then status 0
// (or 4 when a close fails).
[[noreturn]] void normal_end(Here loc = Here::current());

// The stop signals taken at once, before the program's own start-up: a stop
// from the first moment ends the run as any other. run_program keeps them.
void take_stop_signals();

struct RunOptions {
  int in_fd = 0;
  int out_fd = 1;
  int err_fd = 2;
  bool interrupt_handler = true;  // off in harnesses that run many runs in one process
};

// Run start, the program's body inside its main routine frame, and the end.
// Returns the exit status: 0, 4; a stop exits the process with 1.
int run_program(const char* program, void (*body)(void*), void* context, const RunOptions& options = {});

template <class F>
int run_program(const char* program, F&& body, const RunOptions& options = {}) {
  return run_program(
      program, [](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &body, options);
}

}  // namespace lake

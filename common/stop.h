// The stop signals: the interrupt key (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT
// end a run at any moment with status 1, the files closed with what was
// written to them. A hold keeps a stop off while the unit table or the
// screen is between two states; the stop then comes at the hold's end.
//
// A run ends once: from the moment its normal end or its fatal error has
// begun (end_under_way), a stop no longer changes how it ends. It then
// only cuts short what is left of that end (a screen or a report that is
// not taken) and exits with the end's own status; handlers stay in place
// to the process's exit, so a late stop finds that status too.
//
// What the stop's end may read, and so what the layers above keep sound at
// every moment outside a hold: which units are open and their descriptors,
// the bytes of a unit's block the file has not taken, up to its stored count
// (stored after the bytes), the screen's state as it was last sent, and a
// fatal report once it is made.
#pragma once

namespace lake::detail {

// The hold, without a system call: a stop that arrives in one is left
// pending and the outermost hold's end carries it out.
void hold_stops();
void release_stops();

class StopHold {
 public:
  StopHold() { hold_stops(); }
  ~StopHold() { release_stops(); }
  StopHold(const StopHold&) = delete;
  StopHold& operator=(const StopHold&) = delete;
};

// What the stop's end does before the exit: async-signal-safe.
using StopClosing = void (*)();
// From now on a stop runs `closing` and ends the process with status 1, or
// with the end's status once an end is under way (see
// platform::install_stop_handler for the signals left ignored). The closing
// given first stays.
void catch_stops(StopClosing closing);
// The run's end has begun and ends with `status` (0 normal, 4 fatal; a
// fatal error during the normal end's closing turns 0 into 4).
void end_under_way(int status);
// Run start: no hold, no stop pending, no end under way.
void reset_holds();

}  // namespace lake::detail

/*
 * Turns a stop signal into the process's exit: at once when no hold is open, otherwise through a
 * pending flag that the outermost release acts on. Handler and interrupted code share only the
 * atomics below.
 */
#include "common/stop.h"

#include <atomic>

#include "common/platform.h"

namespace lake::detail {
namespace {

// The handler can interrupt an access to these; a lock inside them could then deadlock.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<int> g_hold_depth{0};
std::atomic<bool> g_stop_pending{false};
std::atomic<StopClosing> g_closing{nullptr};
constexpr int kNoEnd = -1;
std::atomic<int> g_end_status{kNoEnd};

[[noreturn]] void end_on_stop() {
  // Read before the closing runs, so the closing cannot alter the exit status.
  const int end = g_end_status.load();
  if (const StopClosing closing = g_closing.load()) closing();
  platform::exit_now(end == kNoEnd ? 1 : end);
}

extern "C" void on_stop(int) {
  if (g_hold_depth.load() > 0) {
    g_stop_pending.store(true);  // the hold's end carries it out
    return;
  }
  end_on_stop();
}

}  // namespace

void hold_stops() { g_hold_depth.fetch_add(1); }

void release_stops() {
  // fetch_sub returns the earlier depth: 2 means an inner release, 1 the outermost.
  if (g_hold_depth.fetch_sub(1) != 1 || !g_stop_pending.load()) return;
  // Held again for the end: a second stop finds it under way and waits.
  g_hold_depth.fetch_add(1);
  end_on_stop();
}

void catch_stops(StopClosing closing) {
  StopClosing none = nullptr;
  g_closing.compare_exchange_strong(none, closing);
  platform::install_stop_handler(on_stop);
}

void end_under_way(int status) { g_end_status.store(status); }

void reset_holds() {
  g_hold_depth.store(0);
  g_stop_pending.store(false);
  g_end_status.store(kNoEnd);
}

}  // namespace lake::detail

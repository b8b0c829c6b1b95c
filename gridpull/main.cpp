#include "common/fatal.h"
#include "common/run.h"
#include "gridpull/run_state.h"

namespace {

// Before every other start-up step, the tables' set-up included.
[[gnu::constructor(101)]] void take_stop_signals_first() { lake::take_stop_signals(); }

}  // namespace

int main() { return gridpull::run(); }

#include "common/fatal.h"
#include "common/run.h"
#include "gridpull/run_state.h"

namespace {

// Before every other start-up step, the tables' set-up included.
[[gnu::constructor(101)]] void catch_stops_first() { lake::start_catching_stops(); }

}  // namespace

int main() { return gridpull::run(); }

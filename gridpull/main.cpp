#include "gridpull/run_state.h"

int main() { return gridpull::run(); }

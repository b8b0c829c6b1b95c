// Runs in one folder take turns, as on a one-user machine: from the opening
// of its data file to its end a run holds the current folder, and a run that
// gets there while another holds it waits for the other's end.
#pragma once

#include <source_location>

namespace lake {

// Waits for the folder (interruptible like any moment of the run); a wait
// that lasts is explained by one message line. Let go at the end of the run.
void wait_for_folder_turn(std::source_location here = std::source_location::current());

}  // namespace lake

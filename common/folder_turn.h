// Runs in one folder take turns, as on a one-user machine: from the opening
// of its data file to its end a run holds the current folder, and a run that
// gets there while another holds it waits for the other's end.
#pragma once

#include <source_location>

namespace lake {

// Waits for the folder (a stop ends the waiting run like any other); a wait
// that lasts is explained by one message line, and so is a folder that
// cannot be locked, which is used without. Let go at the end of the run.
void wait_for_folder_turn(std::source_location here = std::source_location::current());

namespace detail {
// The end of the run: the folder is let go.
void release_folder_turn();
}  // namespace detail

}  // namespace lake

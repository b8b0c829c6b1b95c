#include "common/folder_turn.h"

#include "common/layout_io.h"
#include "common/platform.h"

namespace lake {
namespace {

std::source_location g_here;

void tell_waiting() { message(kConsole, {"Another run is using this folder; waiting for it to end."}, g_here); }

}  // namespace

void wait_for_folder_turn(std::source_location here) {
  g_here = here;
  // Without the lock nothing keeps two runs apart: the user should know.
  if (!platform::lock_folder(tell_waiting)) {
    message(kConsole, {"This folder cannot be locked: runs at once in it are not kept apart."}, here);
  }
}

}  // namespace lake

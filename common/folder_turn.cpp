#include "common/folder_turn.h"

#include "common/layout_io.h"
#include "common/platform.h"

namespace lake {
namespace {

int g_folder = -1;  // the current folder, locked

// Most turns last a moment: the first second is waited quietly, in 20 polls.
constexpr int kQuietPolls = 20;
constexpr int kPollMs = 50;

bool take_turn(std::source_location here) {
  const int fd = platform::open_current_folder();
  if (fd < 0) return false;
  platform::FolderLock lock = platform::try_lock_folder(fd);
  for (int i = 0; i < kQuietPolls && lock == platform::FolderLock::Held; ++i) {
    platform::pause_ms(kPollMs);
    lock = platform::try_lock_folder(fd);
  }
  if (lock == platform::FolderLock::Held) {
    message(kConsole, {"Another run is using this folder; waiting for it to end."}, here);
    lock = platform::wait_for_folder_lock(fd) ? platform::FolderLock::Taken : platform::FolderLock::Unlockable;
  }
  if (lock != platform::FolderLock::Taken) {
    platform::close_file(fd);
    return false;
  }
  g_folder = fd;
  return true;
}

}  // namespace

void wait_for_folder_turn(std::source_location here) {
  if (g_folder >= 0) return;
  // Without the lock nothing keeps two runs apart: the user should know.
  if (!take_turn(here)) {
    message(kConsole, {"This folder cannot be locked: runs at once in it are not kept apart."}, here);
  }
}

void detail::release_folder_turn() {
  if (g_folder < 0) return;
  platform::close_file(g_folder);  // the lock goes with the descriptor
  g_folder = -1;
}

}  // namespace lake

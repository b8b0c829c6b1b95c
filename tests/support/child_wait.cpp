#include "support/child_wait.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace testing_support {

void own_process_group(pid_t pid) {
  // Both sides call it so that the group exists before either acts on it;
  // the one that comes second may see EACCES (the child has exec'd), harmless.
  ::setpgid(pid, pid);
}

ChildEnd wait_child(pid_t pid, const std::string& what, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  // Most runs take milliseconds: short naps first, then longer ones.
  std::chrono::microseconds nap{50};
  ChildEnd end;
  for (;;) {
    const pid_t done = ::waitpid(pid, &end.wstatus, WNOHANG);
    if (done == pid) {
      end.in_time = true;
      return end;
    }
    if (done < 0 && errno != EINTR) {
      ADD_FAILURE() << what << ": waitpid failed, errno " << errno;
      return end;
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(nap);
    nap = std::min(nap * 2, std::chrono::microseconds{5000});
  }
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);  // in case it left its group
  while (::waitpid(pid, &end.wstatus, 0) < 0 && errno == EINTR) {
  }
  ADD_FAILURE() << what << ": did not end within " << std::chrono::duration_cast<std::chrono::seconds>(limit).count()
                << " s; killed with its process group";
  return end;
}

}  // namespace testing_support

// Waits for a child the tests started, never longer than a limit: a run that
// hangs fails its test instead of holding the suite.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace testing_support {

// Far above any run of the tests, sanitizer builds on a loaded machine included.
inline constexpr std::chrono::seconds kChildLimit{120};

struct ChildEnd {
  bool in_time = false;  // false: killed, with its process group, at the limit
  int wstatus = 0;       // waitpid's status
};

// The child must lead its own process group (setpgid in the child and the
// parent), so that what it started goes with it. On the limit the test gets
// a failure naming `what`.
ChildEnd wait_child(pid_t pid, const std::string& what, std::chrono::milliseconds limit = kChildLimit);

// Right after fork, as own_process_group(0) in the child and
// own_process_group(pid) in the parent: the child leads a group of its own.
void own_process_group(pid_t pid);

}  // namespace testing_support

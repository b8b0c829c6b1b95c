// A real program started in the background with standard streams of the
// test's choosing, for runs the test stops or runs side by side.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/child_wait.h"

namespace testing_support {

// Starts `binary` in `dir`, in a process group of its own, with the given
// descriptors as its standard streams; every signal is left to the program,
// none blocked, but those in `ignored`, which it is started with ignored (as
// nohup does).
pid_t spawn(const char* binary, const std::vector<std::string>& args, const std::string& dir, int in, int out,
            int err, const std::vector<int>& ignored = {});

// The exit status, or -1 when the child was killed by a signal or had to be
// killed, with its process group, because it did not end within kChildLimit
// (which fails the test). The child leads its own process group.
int wait_bounded(pid_t pid);

// Polls are bounded: a condition that never comes fails the test, it does not hang it.
inline constexpr int kPolls = 60000;
void pause_a_little();  // a millisecond

}  // namespace testing_support

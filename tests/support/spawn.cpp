/*
 * Starts a program in the background on descriptors the caller already holds, and collects its
 * exit status later. spawn returns without waiting; wait_bounded takes the pid and relies on the
 * process group set up at the start to kill the child's own children with it.
 */
#include "support/spawn.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testing_support {

void pause_a_little() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

pid_t spawn(const char* binary, const std::vector<std::string>& args, const std::string& dir, int in, int out,
            int err, const std::vector<int>& ignored) {
  std::vector<std::string> words = {binary};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    own_process_group(0);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The signal mask and ignored signals survive an exec, so those the test process inherited
    // would otherwise reach the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, SIG_DFL);
    // Must follow the reset to defaults, which would undo it for the four signals above.
    for (const int sig : ignored) ::signal(sig, SIG_IGN);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::execv(binary, argv.data());
    ::_exit(127);
  }
  if (pid > 0) own_process_group(pid);
  // Negative when the fork failed, and then no pid to wait for: waitpid takes -1 to mean any
  // child.
  return pid;
}

int wait_bounded(pid_t pid) {
  const ChildEnd end = wait_child(pid, "the run started as pid " + std::to_string(pid));
  return end.in_time && WIFEXITED(end.wstatus) ? WEXITSTATUS(end.wstatus) : -1;
}

}  // namespace testing_support

// Shared by the harnesses: a private working directory and runs whose fatal
// end returns to the harness instead of leaving the process.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "common/fatal.h"
#include "common/run.h"
#include "tools/temp_root.h"

namespace fuzzing {

inline constexpr std::string_view kWorkPrefix = "lake_fuzz_";

using lakefile::temp_root;

// libFuzzer's file for a finding (with no -artifact_prefix it lands in the
// current folder, the working folder unless expect_status found it).
inline bool is_artifact(const std::string& name) {
  for (const char* kind : {"crash-", "leak-", "timeout-", "oom-"}) {
    if (name.rfind(kind, 0) == 0) return true;
  }
  return false;
}

// A finding ends the process in libFuzzer's crash path, past atexit, and
// leaves its working folder (lake_fuzz_PID_XXXXXX): the next harness removes
// those whose process is gone, our own real folders only, and keeps one that
// holds a finding's input.
inline void remove_stale_work_dirs() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(temp_root(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, kWorkPrefix.size(), kWorkPrefix) != 0) continue;
    const std::size_t digits = name.find_first_not_of("0123456789", kWorkPrefix.size());
    if (digits == kWorkPrefix.size() || digits == std::string::npos || name[digits] != '_' || digits > 16) continue;
    const long pid = std::stol(name.substr(kWorkPrefix.size(), digits - kWorkPrefix.size()));
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    bool finding = false;
    std::error_code inner;
    for (fs::directory_iterator e(it->path(), inner), e_end; !inner && e != e_end; e.increment(inner)) {
      finding = finding || is_artifact(e->path().filename().string());
    }
    if (inner || finding) continue;
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

struct WorkDir {
  std::string start;  // the current folder the harness started in
  std::string path;
};

inline void remove_work_dir(const WorkDir& w) {
  std::error_code ignored;
  std::filesystem::remove_all(w.path, ignored);
}

// chdir into a fresh directory once per process, after removing those that
// crashed harnesses left; removed again at a normal exit and before a bad
// status aborts (expect_status).
inline const WorkDir& work_dir() {
  static const WorkDir w = [] {
    remove_stale_work_dirs();
    WorkDir made;
    char here[4096];
    if (::getcwd(here, sizeof here) == nullptr) ::abort();
    made.start = here;
    made.path = temp_root() + "/" + std::string(kWorkPrefix) + std::to_string(::getpid()) + "_XXXXXX";
    if (::mkdtemp(made.path.data()) == nullptr || ::chdir(made.path.c_str()) != 0) ::abort();
    return made;
  }();
  static const bool cleanup = [] { return std::atexit([] { remove_work_dir(w); }) == 0; }();
  (void)cleanup;
  return w;
}

inline void write_whole(const char* name, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) ::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) ::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// Console input from bytes, output to nowhere.
inline lake::RunOptions options_with_input(const std::string& input) {
  static int null_fd = ::open("/dev/null", O_WRONLY);
  static int in_fd = -1;
  if (in_fd >= 0) ::close(in_fd);
  write_whole("console.in", reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  in_fd = ::open("console.in", O_RDONLY);
  lake::RunOptions o;
  o.in_fd = in_fd;
  o.out_fd = null_fd;
  o.err_fd = null_fd;
  o.stop_handler = false;
  return o;
}

// Every run must end by its normal end or by the fatal report; libFuzzer
// keeps the input that did not.
inline void expect_status(int status) {
  if (status != 0 && status != 4) {
    const WorkDir& w = work_dir();
    // Back where the harness started, for a finding's file without -artifact_prefix.
    if (::chdir(w.start.c_str()) != 0) ::abort();
    remove_work_dir(w);
    ::abort();
  }
}

}  // namespace fuzzing

// Shared by the harnesses: a private working directory and runs whose fatal
// end returns to the harness instead of leaving the process.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/fatal.h"
#include "common/run.h"

namespace fuzzing {

// chdir into a fresh directory once per process; removed when the process
// exits normally (a crash leaves it, with the inputs that made it).
inline const std::string& work_dir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/lake_fuzz_XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (d == nullptr || ::chdir(d) != 0) ::abort();
    return std::string(d);
  }();
  static const bool cleanup = [] {
    return std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }) == 0;
  }();
  (void)cleanup;
  return dir;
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
  o.interrupt_handler = false;
  return o;
}

// Every run must end by its normal end or by the fatal report.
inline void expect_status(int status) {
  if (status != 0 && status != 4) ::abort();
}

}  // namespace fuzzing

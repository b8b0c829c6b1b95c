/*
 * Puts one run of the common layer on memory files and a scratch directory, inside the calling
 * process. RunFiles enters the directory and opens the three streams, lake::run_program runs the
 * body on them, and contents reads the output back before the destructor restores the directory
 * and closes the streams. The current directory belongs to the whole process, so two such runs
 * must not overlap.
 */
#include "support/in_process.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <utility>

#include "common/fatal.h"
#include "common/run.h"

namespace testing_support {
namespace {

// The run's current directory and console files, given back however the run ends.
struct RunFiles {
  char here[4096] = {};
  int in, out, err;
  RunFiles(const ScratchDir& dir, const std::string& input)
      : in(memory_file(input)), out(memory_file("")), err(memory_file("")) {
    if (::getcwd(here, sizeof here) == nullptr || ::chdir(dir.path().c_str()) != 0) ADD_FAILURE() << "chdir";
  }
  ~RunFiles() {
    if (::chdir(here) != 0) ADD_FAILURE() << "chdir back";
    ::close(in);
    ::close(out);
    ::close(err);
  }
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
};

}  // namespace

int memory_file(const std::string& bytes) {
  const int fd = ::memfd_create("lake_test", 0);
  if (fd >= 0 && !bytes.empty()) {
    // Writing leaves the offset at the end; without the seek after it, a reader would meet end of
    // file at once.
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    ::lseek(fd, 0, SEEK_SET);
  }
  return fd;
}

std::string contents(int fd) {
  std::string s;
  char buf[4096];
  for (off_t at = 0;;) {
    // pread takes its own offset, so it does not matter that the run's writes left the descriptor
    // at the end.
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n <= 0) break;
    s.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return s;
}

InProcessResult run_in_process(const ScratchDir& dir, const std::function<void()>& body, const std::string& input,
                               const char* program) {
  const RunFiles files(dir, input);
  InProcessResult r;
  r.status = lake::run_program(program, [&] { body(); }, lake::RunOptions{files.in, files.out, files.err, false});
  r.out = contents(files.out);
  r.err = contents(files.err);
  return r;
}

InProcessResult run_as_gridpull(const std::function<void()>& body) {
  const ScratchDir dir;
  InProcessResult r = run_in_process(dir, body, "", "GRIDPULL");
  r.err = without_line_ends(std::move(r.err));
  return r;
}

std::string without_line_ends(std::string text) {
  // Each search starts again at the front, so a pair formed by an erasure goes too: "\r\r\n\n"
  // becomes "\r\n", then empty.
  for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 2);
  return text;
}

}  // namespace testing_support

// Runs a real program binary in a scratch directory with standard input from
// bytes, and hands back the exact bytes of its output streams.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/child_wait.h"
#include "tools/temp_root.h"

namespace testing_support {

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);

// Where the tests make their folders.
using lakefile::temp_root;

// A fresh directory under temp_root(), removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Names of the entries of the directory, sorted.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

struct RunResult {
  int status = -1;     // exit status, or -1 when killed by a signal or at the limit
  int signal = 0;      // the signal that killed it, else 0
  bool in_time = true;  // false: it was killed at the limit, and the test has failed
  std::string out;     // standard output bytes
  std::string err;     // standard error bytes
};

struct Invocation {
  std::string binary;
  std::vector<std::string> args;  // after the program name
  std::string input;              // standard input bytes
  std::string dir;                // working directory
  // Runs in the child before exec (e.g. setrlimit); keep it async-signal-safe.
  std::function<void()> in_child;
  std::chrono::milliseconds limit = kChildLimit;
};

RunResult run_binary(const Invocation& invocation);

inline bool is_prefix(const std::string& part, const std::string& whole) {
  return part.size() <= whole.size() && whole.compare(0, part.size(), part) == 0;
}

// How often `part` stands in `s`, not overlapping.
inline long count_of(const std::string& s, const std::string& part) {
  long n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace testing_support

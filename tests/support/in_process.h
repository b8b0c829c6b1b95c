// Runs a body as one run of the common layer inside the test process, so a
// fatal end comes back as its exit status instead of ending the process.
#pragma once

#include <functional>
#include <source_location>
#include <string>

#include "support/run_binary.h"

namespace testing_support {

struct InProcessResult {
  int status = -1;
  std::string out;  // the console's bytes
  std::string err;  // the fatal-error report's bytes
};

// `dir` is the current directory during the run; the console reads `input`
// and writes to memory files; the stop handler is left alone.
InProcessResult run_in_process(const ScratchDir& dir, const std::function<void()>& body,
                               const std::string& input = "", const char* program = "TEST");

// The body as a GRIDPULL run in a scratch directory, no input; the report
// with its line ends taken out, for finding words in it.
InProcessResult run_as_gridpull(const std::function<void()>& body);

// A memory file holding `bytes`, positioned at its start; and all its bytes.
int memory_file(const std::string& bytes);
std::string contents(int fd);

// The report with its CR LF line ends taken out, for finding words in it.
std::string without_line_ends(std::string text);

// The report's line naming the routine TEST (run_in_process's program) at
// `line` of the test file that calls it.
inline std::string in_test(int line, std::source_location here = std::source_location::current()) {
  const std::string file = here.file_name();
  return "\r\n in TEST line " + std::to_string(line) + " of " + file.substr(file.rfind('/') + 1) + "\r\n";
}

}  // namespace testing_support

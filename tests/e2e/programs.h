// The two programs run in a scratch directory, standard input from bytes.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"

namespace testing_support {

// `in_child` runs in the child before exec (e.g. setrlimit, closing a stream).
inline RunResult gridpull(const ScratchDir& dir, const std::string& input, std::function<void()> in_child = {}) {
  return run_binary({GRIDPULL_BIN, {}, input, dir.path(), std::move(in_child)});
}

inline RunResult depthnorm(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& input = "",
                           std::function<void()> in_child = {}) {
  return run_binary({DEPTHNORM_BIN, args, input, dir.path(), std::move(in_child)});
}

}  // namespace testing_support

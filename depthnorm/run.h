// DEPTHNORM's whole run, from the command tail to the exit status.
#pragma once

#include <string_view>

#include "common/fatal.h"
#include "common/run.h"

namespace depthnorm {

// `tail`: the text after the program name, as the command line gives it;
// it is cut or blank-padded to 127 characters. Returns the exit status.
int run(std::string_view tail, const lake::RunOptions& options = {});

}  // namespace depthnorm

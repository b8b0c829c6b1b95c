// Where the tests and the fuzz harnesses make their folders.
#pragma once

#include <cstdlib>
#include <string>

namespace lakefile {

// $TMPDIR when set and not empty, else /tmp.
inline std::string temp_root() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

}  // namespace lakefile

// DEPTHNORM's whole run on an arbitrary profile file and command tail. The
// first byte gives the tail's length; the tail names the lake SUP unless the
// byte's top bit is set, so most inputs reach the profile file.
#include <unistd.h>

#include <string>

#include "depthnorm/run.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::work_dir();
  if (size == 0) return 0;
  const std::size_t tail_length = std::min<std::size_t>(data[0] & 0x3f, size - 1);
  std::string tail(reinterpret_cast<const char*>(data + 1), tail_length);
  if ((data[0] & 0x80) == 0) {
    tail.resize(std::max<std::size_t>(tail.size(), 4), ' ');
    tail.replace(0, 4, " SUP");
  }
  fuzzing::write_whole("CLIMATOL.SUP", data + 1 + tail_length, size - 1 - tail_length);
  const int status = depthnorm::run(tail, fuzzing::options_with_input("SUP\n"));
  fuzzing::expect_status(status);
  ::unlink("ASC_PROF.SUP");
  return 0;
}

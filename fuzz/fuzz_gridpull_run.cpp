// GRIDPULL's whole run on an arbitrary lake data base, with answers that
// choose all four data kinds and the months January and February.
#include <unistd.h>

#include "fuzz/harness.h"
#include "gridpull/run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::work_dir();
  fuzzing::write_whole("LAKEBASE.SUP", data, size);
  const int status = gridpull::run(fuzzing::options_with_input("1\n1,2,3,4\n1\n2\n"));
  fuzzing::expect_status(status);
  ::unlink("DATAOUT.SUP");
  ::unlink("SCRATCH.TMP");
  return 0;
}

// The record file reader on arbitrary files: the two-step opening, then reads
// of records and fields chosen by the file's own bytes.
#include "common/layout_io.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::work_dir();
  fuzzing::write_whole("LAKEBASE.SUP", data, size);
  const int status = lake::run_program(
      "FUZZ",
      [&] {
        lake::open_record_file_two_step(11, "LAKEBASE.SUP");
        std::uint8_t buffer[70000];
        for (std::size_t k = 0; k + 3 < size && k < 24; k += 3) {
          const std::int32_t record = 1 + data[k] % 8;
          const std::size_t first = 1 + data[k + 1] * 64u;
          const std::size_t second = data[k + 2] * 128u;
          lake::read_record(11, record,
                            {lake::RecordTarget(buffer, first), lake::RecordTarget(buffer + first, second)});
        }
        lake::close_unit(11);
      },
      fuzzing::options_with_input(""));
  fuzzing::expect_status(status);
  return 0;
}

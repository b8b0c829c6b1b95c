// The input layouts the programs read with, on arbitrary lines; what was
// read goes back out through the writer.
#include <cstring>
#include <string_view>

#include "common/layout_walk.h"
#include "depthnorm/layouts.h"
#include "fuzz/harness.h"
#include "gridpull/layouts.h"

namespace {

// Parses one arbitrary line with five input layouts in turn, then writes the last one's number and
// two reals back out and checks the width. NullSink is the writer's far end: it drops the
// characters and keeps their count. It all happens inside one lake::run_program, whose status must
// be 0 or 4.
class NullSink : public lake::LineSink {
 public:
  void line(std::string_view chars, bool) override { total += chars.size(); }
  std::size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lake::Layout a1(gridpull::layouts::kA1), a10(gridpull::layouts::kA10),
      a3(depthnorm::layouts::kLakeAnswer), i4(gridpull::layouts::kI4), scratch(gridpull::layouts::kScratchLine);
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // This comes before options_with_input, which writes console.in into the current folder.
  fuzzing::work_dir();
  const int status = lake::run_program(
      "FUZZ",
      [&] {
        char t1[1], t10[10], t3[3];
        std::int16_t month = 0;
        std::int32_t number = 0;
        // Starting from zero, the values written back are defined whatever the parser sets.
        float lat = 0, lon = 0;
        const lake::Item it1[] = {std::span<char>(t1)};
        const lake::Item it10[] = {std::span<char>(t10)};
        const lake::Item it3[] = {std::span<char>(t3)};
        const lake::Item it4[] = {month};
        const lake::Item its[] = {number, lat, lon};
        lake::parse_line(line, a1, it1);
        lake::parse_line(line, a10, it10);
        lake::parse_line(line, a3, it3);
        lake::parse_line(line, i4, it4);
        const lake::ParseResult r = lake::parse_line(line, scratch, its);
        // The column may pass the line's end by 17 at most, so an empty line allows 0 to 17.
        if (r.column < 0 || static_cast<std::size_t>(r.column) > size + 17) ::abort();
        NullSink sink;
        const lake::Value values[] = {number, lat, lon};
        lake::walk_write(scratch, values, sink);
        if (sink.total != 17) ::abort();  // every value fits or prints as asterisks
      },
      fuzzing::options_with_input(""));
  fuzzing::expect_status(status);
  return 0;
}

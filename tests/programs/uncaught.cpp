// A program that lets out what nothing can catch. Built twice: with
// BROKEN_CONSTANT its layout constant is refused while it is set up, before
// main; without, its body writes a line of a report and throws a value that
// is no standard exception.
#include "common/layout.h"
#include "common/layout_io.h"
#include "common/run.h"
#include "common/text_file.h"

namespace {

[[gnu::constructor(101)]] void catch_stops_first() { lake::start_catching_stops(); }

#ifdef BROKEN_CONSTANT
const lake::Layout kLine("('unclosed");
#else
const lake::Layout kLine("'written before'");
#endif

}  // namespace

int main() {
  return lake::run_program("UNCAUGHT", [] {
    lake::replace_output_file(2, "REPORT.TXT");
    lake::write(2, kLine, {});
    throw 7;
  });
}

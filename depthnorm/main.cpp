// The command tail as the typed line would give it: one blank, then the
// arguments joined by single blanks, cut or blank-padded to 127 characters.
#include <array>
#include <string_view>

#include "common/fatal.h"
#include "common/run.h"
#include "depthnorm/run.h"

namespace {

// Before every other start-up step, the tables' set-up included.
[[gnu::constructor(101)]] void catch_stops_first() { lake::start_catching_stops(); }

}  // namespace

int main(int argc, char** argv) {
  std::array<char, 127> tail;
  tail.fill(' ');
  std::size_t column = 0;
  for (int i = 1; i < argc && column < tail.size(); ++i) {
    tail[column++] = ' ';
    for (const char* c = argv[i]; *c != '\0' && column < tail.size(); ++c) {
      tail[column++] = *c;
    }
  }
  return depthnorm::run(std::string_view(tail.data(), tail.size()));
}

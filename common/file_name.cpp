/*
 * Cuts a name out of a fixed-length text as a view, and builds a blank-padded 12-character name
 * from a base and a code.
 */
#include "common/file_name.h"

namespace lake {

std::string_view file_name_of(std::string_view fixed_text) {
  std::size_t start = 0;
  while (start < fixed_text.size() && fixed_text[start] == ' ') {
    ++start;
  }
  std::size_t end = start;
  while (end < fixed_text.size() && fixed_text[end] != ' ' && fixed_text[end] != '\0') {
    ++end;
  }
  return fixed_text.substr(start, end - start);
}

std::array<char, 12> name_with_code(std::string_view base, const std::array<char, 3>& code) {
  std::array<char, 12> name;
  name.fill(' ');
  std::size_t n = 0;
  // The cut at 12 - 3 = 9 characters keeps the code inside the array.
  for (char c : base.substr(0, name.size() - code.size())) {
    name[n++] = c;
  }
  for (char c : code) {
    name[n++] = c;
  }
  return name;
}

}  // namespace lake

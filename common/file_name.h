// File names: the name in a fixed-length text, and the 12-character names
// the programs build from a base and a lake code.
#pragma once

#include <array>
#include <string_view>

namespace lake {

// Leading blanks skipped, ends at the first blank or NUL.
std::string_view file_name_of(std::string_view fixed_text);

// The base (at most 9 characters), the 3 code characters as they are, then blanks.
std::array<char, 12> name_with_code(std::string_view base, const std::array<char, 3>& code);

}  // namespace lake

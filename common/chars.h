// Single characters as the layer tests them: ASCII digits, ASCII case
// folding, and the Ctrl-Z that ends text input.
#pragma once

namespace lake {

// Ends a text file or the console's input, as on MS-DOS.
inline constexpr char kCtrlZ = 0x1A;

inline constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// a-z to A-Z; every other byte as it is.
inline constexpr char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace lake

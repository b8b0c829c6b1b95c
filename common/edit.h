// Editing one value into a field of fixed width. Each routine writes exactly
// the field's characters at `out` and returns the position after them; none
// allocates, and the digits come from integer arithmetic alone.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lake {

// Largest d of Fw.d that layouts may hold.
inline constexpr int kMaxDecimals = 18;

// 10^0 to 10^63 in extended precision, each the one before times ten: the
// first kExactPowersOfTen are exact, the others only good for leading digits.
inline constexpr std::array<long double, 64> kPowersOfTen = [] {
  std::array<long double, 64> p{};
  long double v = 1.0L;
  for (long double& e : p) {
    e = v;
    v *= 10.0L;
  }
  return p;
}();
inline constexpr int kExactPowersOfTen = 28;

// Aw: w - L blanks and the text when it is shorter, else its first w characters.
char* edit_text(char* out, std::string_view text, int w);

// Iw of an integer: right-aligned, "-" before a negative number, w asterisks
// when it does not fit.
char* edit_integer(char* out, std::int64_t v, int w);

// Iw of a real: its integer part, cut toward zero. A real that is not finite
// gives w asterisks (the walk ends the run before it gets here).
char* edit_real_i(char* out, float x, int w);

// Fw.d of a real: rounded half away from zero on the stored value, "0" before
// the point only when a column is free, no sign when it rounds to zero, at most
// 9 significant digits, w asterisks when it does not fit or is not finite.
char* edit_real_f(char* out, float x, int w, int d);

// Fw.d of an integer: the same number with d zero decimals.
char* edit_integer_f(char* out, std::int64_t v, int w, int d);

}  // namespace lake

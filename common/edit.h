// Editing one value into a field of fixed width. Each routine writes exactly
// the field's characters at `out` and returns the position after them; none
// allocates. Digits come from integers, and an F edit's from a product in
// double or extended precision that is exact where it decides a digit.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "common/limits.h"

namespace lake {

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

// 10^0 to 10^12 in double, all exact.
inline constexpr std::array<double, 13> kPowersOfTenD = [] {
  std::array<double, 13> p{};
  double v = 1.0;
  for (double& e : p) {
    e = v;
    v *= 10.0;
  }
  return p;
}();

// |x| in units of 10^-d rounded half away from zero, as Fw.d rounds it, when
// double holds it exactly (24 + 28 bits): a finite x, d <= 12 and a product
// below 2^51. False otherwise; Fw.d then takes extended precision.
inline bool rounded_units(float x, int d, std::uint64_t& units) {
  if (d < 0 || d >= static_cast<int>(kPowersOfTenD.size())) {
    return false;
  }
  const double scaled = std::fabs(static_cast<double>(x)) * kPowersOfTenD[static_cast<std::size_t>(d)];
  if (!(scaled < 0x1p51)) {
    return false;  // also infinite and NaN
  }
  // The half is exact too, so this is the extended-precision result.
  units = static_cast<std::uint64_t>(scaled + 0.5);
  return true;
}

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

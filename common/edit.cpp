#include "common/edit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace lake {
namespace {

__extension__ typedef unsigned __int128 Uint128;

// A 32-bit real carries at most this many significant digits into a field.
constexpr int kSignificant = 9;

char* fill(char* out, int n, char c) {
  if (n <= 0) {
    return out;
  }
  std::memset(out, c, static_cast<std::size_t>(n));
  return out + n;
}

char* copy(char* out, const char* from, int n) {
  if (n <= 0) {
    return out;
  }
  std::memcpy(out, from, static_cast<std::size_t>(n));
  return out + n;
}

// Writes the digits of v backward so that they end at `end`; returns where they start.
template <class U>
char* digits_backward(char* end, U v) {
  do {
    *--end = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  return end;
}

// Sign, digits, no asterisks: what Iw makes of a magnitude once it is known to be digits.
char* lay_integer(char* out, int w, bool negative, char* first, char* end) {
  if (negative) {
    *--first = '-';
  }
  const int len = static_cast<int>(end - first);
  if (len > w) {
    return fill(out, w, '*');
  }
  out = fill(out, w - len, ' ');
  return copy(out, first, len);
}

// The Fw.d field of: sign, integer digits (possibly none), the point, then
// d decimals made of lead_zeros zeros followed by dec_count digits.
char* lay_fixed(char* out, int w, int d, bool negative, const char* int_digits, int int_count,
                const char* dec_digits, int dec_count) {
  const int len = (negative ? 1 : 0) + int_count + 1 + d;
  int free = w - len;
  if (free < 0) {
    return fill(out, w, '*');
  }
  const bool lead_zero = int_count == 0 && free >= 1;
  free -= lead_zero ? 1 : 0;
  out = fill(out, free, ' ');
  if (negative) {
    *out++ = '-';
  }
  if (lead_zero) {
    *out++ = '0';
  }
  out = copy(out, int_digits, int_count);
  *out++ = '.';
  out = fill(out, d - dec_count, '0');
  return copy(out, dec_digits, dec_count);
}

// Decimal digits of a whole number n >= 2^64 held in extended precision, as
// far as a 32-bit real carries them: the leading ones, then zeros.
char* huge_digits_backward(char* end, long double n) {
  int count = 20;  // n >= 2^64 > 10^19
  while (count < static_cast<int>(kPowersOfTen.size()) - 1 && n >= kPowersOfTen[static_cast<std::size_t>(count)]) {
    ++count;
  }
  const int zeros = count - kSignificant;
  long double lead = std::floor(n / kPowersOfTen[static_cast<std::size_t>(zeros)]);
  lead = std::fmin(std::fmax(lead, 100000000.0L), 999999999.0L);
  char* const first = end - zeros;
  fill(first, zeros, '0');
  return digits_backward(first, static_cast<std::uint64_t>(lead));
}

}  // namespace

char* edit_text(char* out, std::string_view text, int w) {
  if (w <= 0) {
    return out;
  }
  const int len = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(w)));
  out = fill(out, w - len, ' ');
  return copy(out, text.data(), len);
}

char* edit_integer(char* out, std::int64_t v, int w) {
  char buf[24];
  char* const end = buf + sizeof buf;
  const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  return lay_integer(out, w, v < 0, digits_backward(end, magnitude), end);
}

char* edit_real_i(char* out, float x, int w) {
  if (!std::isfinite(x)) {
    return fill(out, w, '*');
  }
  const float a = std::fabs(x);
  if (a < 0x1p63f) {
    return edit_integer(out, static_cast<std::int64_t>(x), w);
  }
  // Every real this large is a whole number below 2^128.
  char buf[48];
  char* const end = buf + sizeof buf;
  return lay_integer(out, w, x < 0, digits_backward(end, static_cast<Uint128>(a)), end);
}

char* edit_real_f(char* out, float x, int w, int d) {
  if (!std::isfinite(x) || d < 0 || d > kMaxDecimals) {
    return fill(out, w, '*');
  }
  char buf[72];
  char* const end = buf + sizeof buf;
  char* first;
  std::uint64_t units = 0;
  if (rounded_units(x, d, units)) {
    first = digits_backward(end, units);
  } else {
    const long double n =
        std::floor(std::fabs(static_cast<long double>(x)) * kPowersOfTen[static_cast<std::size_t>(d)] + 0.5L);
    first = n < 0x1p64L ? digits_backward(end, static_cast<std::uint64_t>(n)) : huge_digits_backward(end, n);
  }
  const int count = static_cast<int>(end - first);
  if (count > kSignificant) {
    fill(first + kSignificant, count - kSignificant, '0');
  }
  const bool zero = count == 1 && first[0] == '0';
  if (zero) {
    return lay_fixed(out, w, d, false, nullptr, 0, nullptr, 0);
  }
  const int int_count = count > d ? count - d : 0;
  return lay_fixed(out, w, d, x < 0, first, int_count, first + int_count, count - int_count);
}

char* edit_integer_f(char* out, std::int64_t v, int w, int d) {
  if (d < 0) {
    return fill(out, w, '*');
  }
  char buf[24];
  char* const end = buf + sizeof buf;
  if (v == 0) {
    return lay_fixed(out, w, d, false, nullptr, 0, nullptr, 0);
  }
  const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char* first = digits_backward(end, magnitude);
  return lay_fixed(out, w, d, v < 0, first, static_cast<int>(end - first), nullptr, 0);
}

}  // namespace lake

// Tables whose every access is tested against their whole extent, and the
// floating-point operations whose faults end the run.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <source_location>

#include "common/fatal.h"

namespace lake {

// One-based table of N elements.
template <class T, int N>
class Table1 {
 public:
  T& operator()(std::int64_t i, std::source_location here = std::source_location::current()) {
    if (i < 1 || i > N) fatal(ErrorKind::Subscript, here);
    return data_[i - 1];
  }
  const T& operator()(std::int64_t i, std::source_location here = std::source_location::current()) const {
    if (i < 1 || i > N) fatal(ErrorKind::Subscript, here);
    return data_[i - 1];
  }
  T* data() { return data_; }
  const T* data() const { return data_; }
  static constexpr int size() { return N; }

 private:
  T data_[N]{};
};

// One-based table of R rows by C columns, stored column after column; an
// element's position in the whole table is what is tested.
template <class T, int R, int C>
class Table2 {
 public:
  static constexpr std::int64_t kExtent = std::int64_t{R} * C;

  static std::int64_t position(std::int64_t row, std::int64_t col) { return (col - 1) * R + (row - 1); }

  T& operator()(std::int64_t row, std::int64_t col, std::source_location here = std::source_location::current()) {
    const std::int64_t p = position(row, col);
    if (p < 0 || p >= kExtent) fatal(ErrorKind::Subscript, here);
    return data_[p];
  }
  const T& operator()(std::int64_t row, std::int64_t col,
                      std::source_location here = std::source_location::current()) const {
    const std::int64_t p = position(row, col);
    if (p < 0 || p >= kExtent) fatal(ErrorKind::Subscript, here);
    return data_[p];
  }
  // Elements (first_row..first_row+count-1, col), tested as a whole run.
  T* run(std::int64_t first_row, std::int64_t col, std::int64_t count,
         std::source_location here = std::source_location::current()) {
    const std::int64_t p = position(first_row, col);
    if (count < 0 || p < 0 || p + count > kExtent) fatal(ErrorKind::Subscript, here);
    return data_ + p;
  }
  const T* run(std::int64_t first_row, std::int64_t col, std::int64_t count,
               std::source_location here = std::source_location::current()) const {
    const std::int64_t p = position(first_row, col);
    if (count < 0 || p < 0 || p + count > kExtent) fatal(ErrorKind::Subscript, here);
    return data_ + p;
  }
  static constexpr int rows() { return R; }
  static constexpr int cols() { return C; }

 private:
  T data_[kExtent]{};
};

// ---- extended-precision arithmetic with the co-processor's faults ----------
// Each operation tests its operands and result as the 80387 would signal.

using xreal = long double;
static_assert(std::numeric_limits<xreal>::digits == 64,
              "the checked arithmetic needs the 80-bit long double, with a 64-bit significand");

inline void fp_check_operand(xreal a, std::source_location here) {
  if (std::isnan(a)) fatal(ErrorKind::FpInvalid, here);
}

inline xreal fp_result(xreal r, std::source_location here) {
  if (std::isnan(r)) fatal(ErrorKind::FpInvalid, here);
  if (std::isinf(r)) fatal(ErrorKind::FpOverflow, here);
  return r;
}

inline xreal checked_add(xreal a, xreal b, std::source_location here = std::source_location::current()) {
  fp_check_operand(a, here);
  fp_check_operand(b, here);
  if (std::isinf(a) || std::isinf(b)) {
    if (std::isinf(a) && std::isinf(b) && std::signbit(a) != std::signbit(b)) fatal(ErrorKind::FpInvalid, here);
    return a + b;
  }
  return fp_result(a + b, here);
}
inline xreal checked_sub(xreal a, xreal b, std::source_location here = std::source_location::current()) {
  return checked_add(a, -b, here);
}
inline xreal checked_mul(xreal a, xreal b, std::source_location here = std::source_location::current()) {
  fp_check_operand(a, here);
  fp_check_operand(b, here);
  if (std::isinf(a) || std::isinf(b)) {
    if (a == 0 || b == 0) fatal(ErrorKind::FpInvalid, here);
    return a * b;
  }
  return fp_result(a * b, here);
}
inline xreal checked_div(xreal a, xreal b, std::source_location here = std::source_location::current()) {
  fp_check_operand(a, here);
  fp_check_operand(b, here);
  if (b == 0) fatal(a == 0 ? ErrorKind::FpInvalid : ErrorKind::FpDivZero, here);
  if (std::isinf(a) && std::isinf(b)) fatal(ErrorKind::FpInvalid, here);
  if (std::isinf(a) || std::isinf(b)) return a / b;
  return fp_result(a / b, here);
}

// Rounds to a 32-bit real where a value is stored; too large is the overflow.
inline float to_real32(xreal x, std::source_location here = std::source_location::current()) {
  fp_check_operand(x, here);
  const float f = static_cast<float>(x);
  if (std::isinf(f) && !std::isinf(x)) fatal(ErrorKind::FpOverflow, here);
  return f;
}

// Storing a real into an integer: truncated, or rounded with halves away
// from zero; a value the integer cannot hold is the invalid operation.
template <class Int>
Int to_integer_truncated(xreal x, std::source_location here = std::source_location::current());
template <class Int>
Int to_integer_rounded(xreal x, std::source_location here = std::source_location::current());

template <class Int>
Int store_integer(xreal t, std::source_location here) {
  if (std::isnan(t) || std::isinf(t)) fatal(ErrorKind::FpInvalid, here);
  constexpr xreal lo = static_cast<xreal>(std::numeric_limits<Int>::min());
  constexpr xreal hi = static_cast<xreal>(std::numeric_limits<Int>::max());
  if (t < lo || t > hi) fatal(ErrorKind::FpInvalid, here);
  return static_cast<Int>(t);
}

template <class Int>
Int to_integer_truncated(xreal x, std::source_location here) {
  return store_integer<Int>(std::trunc(x), here);
}
template <class Int>
Int to_integer_rounded(xreal x, std::source_location here) {
  return store_integer<Int>(std::round(x), here);  // std::round: halves away from zero
}

// 32-bit integer division truncated toward zero; zero divisor is fatal.
inline std::int32_t idiv(std::int32_t a, std::int32_t b, std::source_location here = std::source_location::current()) {
  if (b == 0 || (b == -1 && a == std::numeric_limits<std::int32_t>::min())) fatal(ErrorKind::IntDivZero, here);
  return a / b;
}

}  // namespace lake

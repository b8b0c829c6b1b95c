// Values handed to the fixed-format writer and items filled by the reader.
// Each keeps its kind: 16/32-bit integer, 32-bit real, text with its length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace lake {

enum class ValueKind : std::uint8_t { Int16, Int32, Real32, Text };

class Value {
 public:
  Value(std::int16_t v) : kind_(ValueKind::Int16), i_(v) {}
  Value(std::int32_t v) : kind_(ValueKind::Int32), i_(v) {}
  Value(float v) : kind_(ValueKind::Real32), f_(v) {}
  Value(std::string_view t) : kind_(ValueKind::Text), t_(t) {}
  Value(const char* t) : kind_(ValueKind::Text), t_(t) {}
  Value(double) = delete;       // reals are stored 32-bit before they are printed
  Value(long double) = delete;

  ValueKind kind() const { return kind_; }
  std::int32_t integer() const { return i_; }
  float real() const { return f_; }
  std::string_view text() const { return t_; }

 private:
  ValueKind kind_;
  std::int32_t i_ = 0;
  float f_ = 0.0f;
  std::string_view t_;
};

// The values of one line, every entry `v`; the caller sets those it has.
template <std::size_t N>
std::array<Value, N> repeated_values(Value v) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Value, N>{((void)I, v)...};
  }(std::make_index_sequence<N>{});
}

// A reader item: the caller's variable, by reference.
class Item {
 public:
  Item(std::int16_t& v) : kind_(ValueKind::Int16), p_(&v) {}
  Item(std::int32_t& v) : kind_(ValueKind::Int32), p_(&v) {}
  Item(float& v) : kind_(ValueKind::Real32), p_(&v) {}
  Item(std::span<char> text) : kind_(ValueKind::Text), p_(text.data()), len_(text.size()) {}

  ValueKind kind() const { return kind_; }
  std::int16_t& i16() const { return *static_cast<std::int16_t*>(p_); }
  std::int32_t& i32() const { return *static_cast<std::int32_t*>(p_); }
  float& f32() const { return *static_cast<float*>(p_); }
  std::span<char> text() const { return {static_cast<char*>(p_), len_}; }

 private:
  ValueKind kind_;
  void* p_;
  std::size_t len_ = 0;
};

}  // namespace lake

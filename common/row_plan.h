// Rows written millions of times: a layout of fixed items prepared once into
// a plan. Field columns are known in advance, and each field's texts are made
// by the walk's own field edit the first time a value occurs and reused, so a
// planned row has the walk's bytes by construction.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string_view>

#include "common/format.h"
#include "common/layout.h"
#include "common/value.h"

namespace lake {

// One value of a planned row: a Value without text, or a 32-bit real given
// as its whole number of hundredths, which keys its text under Fw.2.
class RowValue {
 public:
  enum class Kind : std::uint8_t { Int16, Int32, Real32, Hundredths };

  RowValue() = default;
  RowValue(std::int16_t v) : kind_(Kind::Int16), bits_(v) {}
  RowValue(std::int32_t v) : kind_(Kind::Int32), bits_(v) {}
  RowValue(float v) : kind_(Kind::Real32), bits_(std::bit_cast<std::int32_t>(v)) {}
  RowValue(double) = delete;  // reals are stored 32-bit before they are printed
  RowValue(long double) = delete;
  // The real to_real32(fdiv(n, 100)).
  static RowValue hundredths(std::int16_t n) {
    RowValue v(std::int32_t{n});
    v.kind_ = Kind::Hundredths;
    return v;
  }

  Kind kind() const { return kind_; }
  std::int32_t integer() const { return bits_; }  // Int16, Int32, Hundredths
  float real() const { return std::bit_cast<float>(bits_); }  // Real32
  // What the layout walk is given for it.
  Value value() const;

 private:
  Kind kind_ = Kind::Int32;
  std::int32_t bits_ = 0;
};

// A layout of literals, nX and I and F fields (groups allowed), prepared
// once. Values are edited as the walk edits them, fields in order; fewer
// values than fields end the row where the walk ends it.
class RowPlan {
 public:
  static constexpr std::size_t kMaxFields = 32;
  // A field's texts are copied 8 bytes at a time.
  static constexpr std::size_t kSlot = 8;

  // A layout with A, / or $, more than kMaxFields fields or a row longer
  // than kMaxLine is a build fault: throws std::logic_error.
  explicit RowPlan(const Layout& layout);
  explicit RowPlan(std::string_view notation) : RowPlan(Layout(notation)) {}

  std::size_t fields() const { return count_; }
  // The room a row is edited into: the longest row, its line end and the
  // bytes a copy writes past the row's end.
  std::size_t room_size() const { return lengths_[count_] + 2 + kSlot; }

  // Edits the row of `values` at the start of `room` (room_size() bytes at
  // least) and returns its length. More values than fields is a build
  // fault (std::logic_error), as the walk refuses values it has no field for
  // in a line of its own; a real that is not finite under I or F is the
  // walk's fatal NonFinite error at `here`, before the row is written anywhere.
  std::size_t edit(std::span<char> room, std::span<const RowValue> values,
                   std::source_location here = std::source_location::current()) const {
    return edit(room, values.size(), [values](std::size_t k) { return values[k]; }, here);
  }
  // The same with `count` values, value_at(k) the k-th: for the rows written
  // millions of times, whose values are taken from their tables as they are edited.
  template <class ValueAt>
  std::size_t edit(std::span<char> room, std::size_t count, ValueAt value_at,
                   const std::source_location& here) const;

  // Signed hundredths that have texts under Fw.2: F6.2's, and narrower fields' asterisks.
  static constexpr std::int32_t kLowestHundredth = -9999;
  static constexpr std::int32_t kHighestHundredth = 99999;

 private:
  using Slot = std::array<char, kSlot>;
  enum class Texts : std::uint8_t { None, Integers, Hundredths };
  // Fields side by side of one kind, width and table: a row is edited run by run.
  struct Run {
    LayoutItem item;  // kind, width, digits: what the walk's field edit is given
    std::uint16_t first = 0;       // the index of its first field
    std::uint16_t count = 0;
    std::uint16_t fixed_from = 0;  // the fixed characters before it begin here
    std::uint16_t column = 0;
    Texts texts = Texts::None;
    Slot* table = nullptr;  // per 16-bit integer, or per signed hundredth from the lowest
  };

  // The text of v in the run's table, made or not yet; nullptr when it has none.
  template <Texts T>
  static Slot* slot_of(const Run& run, const RowValue& v);
  template <Texts T, class ValueAt>
  static void edit_run(char* at, const Run& run, std::size_t count, ValueAt& value_at,
                       const std::source_location& here);
  [[gnu::noinline]] static void edit_anew(char* at, const LayoutItem& item, RowValue v, Slot* slot,
                                          const std::source_location& here);
  [[noreturn, gnu::noinline]] static void refuse(const char* why);
  // Fixed characters [from, to) into the room, 8 bytes at a time.
  void copy_fixed(char* room, std::size_t from, std::size_t to) const {
    for (std::size_t at = from; at < to; at += kSlot) {
      std::memcpy(room + at, fixed_.data() + at, kSlot);
    }
  }

  std::array<Run, kMaxFields> runs_{};
  std::size_t run_count_ = 0;
  std::size_t count_ = 0;  // fields
  // With k values: the row's length (the fields before k and the fixed
  // characters up to field k), and the end of field k - 1.
  std::array<std::uint16_t, kMaxFields + 1> lengths_{};
  std::array<std::uint16_t, kMaxFields + 1> ends_{};
  std::array<char, kMaxLine + kSlot> fixed_{};  // literals and the blanks of nX, in their columns
};

template <RowPlan::Texts T>
RowPlan::Slot* RowPlan::slot_of(const Run& run, const RowValue& v) {
  using Kind = RowValue::Kind;
  if constexpr (T == Texts::Integers) {
    if ((v.kind() == Kind::Int16 || v.kind() == Kind::Int32) && v.integer() >= -32768 && v.integer() <= 32767) {
      return run.table + static_cast<std::uint16_t>(v.integer());
    }
  } else if constexpr (T == Texts::Hundredths) {
    if (v.kind() == Kind::Hundredths) {
      // A 16-bit count: at most 32767 above the lowest.
      return v.integer() >= kLowestHundredth ? run.table + (v.integer() - kLowestHundredth) : nullptr;
    }
    if (v.kind() == Kind::Real32 && std::isfinite(v.real())) {
      // As edit_real_f rounds for d = 2: 24 + 7 bits, exact in double.
      const double scaled = std::fabs(static_cast<double>(v.real())) * 100.0;
      if (scaled < kHighestHundredth + 0.5) {
        const auto n = static_cast<std::int32_t>(scaled + 0.5);
        const std::int32_t key = v.real() < 0 ? -n : n;
        return key >= kLowestHundredth ? run.table + (key - kLowestHundredth) : nullptr;
      }
    }
  }
  return nullptr;
}

template <RowPlan::Texts T, class ValueAt>
void RowPlan::edit_run(char* at, const Run& run, std::size_t count, ValueAt& value_at,
                       const std::source_location& here) {
  const std::size_t width = run.item.width;
  const std::size_t end = run.first + count;
  for (std::size_t k = run.first; k < end; ++k, at += width) {
    const RowValue v = value_at(k);
    Slot* const slot = slot_of<T>(run, v);
    if (slot != nullptr && (*slot)[0] != 0) {
      std::memcpy(at, slot->data(), kSlot);
    } else {
      edit_anew(at, run.item, v, slot, here);
    }
  }
}

template <class ValueAt>
std::size_t RowPlan::edit(std::span<char> room, std::size_t n, ValueAt value_at,
                          const std::source_location& here) const {
  if (n > count_) {
    refuse("more values than the row plan has fields");
  }
  if (room.size() < room_size()) {
    refuse("a row room smaller than the plan's");
  }
  char* const out = room.data();
  for (std::size_t r = 0; r < run_count_ && runs_[r].first < n; ++r) {
    const Run& run = runs_[r];
    copy_fixed(out, run.fixed_from, run.column);
    const std::size_t count = run.count < n - run.first ? run.count : n - run.first;
    switch (run.texts) {
      case Texts::Integers:
        edit_run<Texts::Integers>(out + run.column, run, count, value_at, here);
        break;
      case Texts::Hundredths:
        edit_run<Texts::Hundredths>(out + run.column, run, count, value_at, here);
        break;
      case Texts::None:
        edit_run<Texts::None>(out + run.column, run, count, value_at, here);
        break;
    }
  }
  copy_fixed(out, ends_[n], lengths_[n]);
  return lengths_[n];
}

namespace detail {
struct Unit;
}

// Where a row of a plan is edited: the unit's block, or a line buffer.
struct RowRoom {
  detail::Unit* unit;  // nullptr: the console
  std::span<char> room;
};
RowRoom row_room(int unit, const RowPlan& plan, const std::source_location& here);
// The room's first `length` characters become the unit's next line.
void end_row(const RowRoom& room, std::size_t length, const std::source_location& here);

// One row through the plan, as write(unit, layout, values) writes it: into
// the unit's block, one line.
inline void write(int unit, const RowPlan& plan, std::span<const RowValue> values,
                  std::source_location here = std::source_location::current()) {
  const RowRoom room = row_room(unit, plan, here);
  end_row(room, plan.edit(room.room, values, here), here);
}
inline void write(int unit, const RowPlan& plan, std::initializer_list<RowValue> values,
                  std::source_location here = std::source_location::current()) {
  write(unit, plan, std::span<const RowValue>(values.begin(), values.size()), here);
}
// The same with `count` values, value_at(k) the k-th.
template <class ValueAt>
void write(int unit, const RowPlan& plan, std::size_t count, ValueAt value_at,
           std::source_location here = std::source_location::current()) {
  const RowRoom room = row_room(unit, plan, here);
  end_row(room, plan.edit(room.room, count, value_at, here), here);
}

}  // namespace lake

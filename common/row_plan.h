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
#include <type_traits>

#include "common/edit.h"
#include "common/layout.h"
#include "common/layout_walk.h"
#include "common/unit_line.h"
#include "common/value.h"

namespace lake {

// The 32-bit real to_real32(checked_div(n, 100)) given by its whole number of
// hundredths, which keys its text under Fw.2.
struct Hundredths {
  std::int16_t n;
};

// One value of a planned row: a Value without text, or Hundredths.
class RowValue {
 public:
  enum class Kind : std::uint8_t { Int16, Int32, Real32, Hundredths };

  RowValue() = default;
  RowValue(std::int16_t v) : kind_(Kind::Int16), bits_(v) {}
  RowValue(std::int32_t v) : kind_(Kind::Int32), bits_(v) {}
  RowValue(float v) : kind_(Kind::Real32), bits_(std::bit_cast<std::int32_t>(v)) {}
  RowValue(double) = delete;  // reals are stored 32-bit before they are printed
  RowValue(long double) = delete;
  RowValue(Hundredths h) : kind_(Kind::Hundredths), bits_(h.n) {}
  // The real to_real32(checked_div(n, 100)).
  static RowValue hundredths(std::int16_t n) { return RowValue(Hundredths{n}); }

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
  // The room a row is edited into: the longest row and the bytes a copy
  // writes past the row's end (a unit's room adds the line end).
  std::size_t room_size() const { return lengths_[count_] + kSlot; }
  static_assert(kSlot <= kPastLine);

  // Edits the row of `values` at the start of `room` (room_size() bytes at
  // least) and returns its length. More values than fields is a build
  // fault (std::logic_error), as the walk refuses values it has no field for
  // in a line of its own; a real that is not finite under I or F is the
  // walk's fatal NonFinite error at `here`, before the row is written anywhere.
  std::size_t edit(std::span<char> room, std::span<const RowValue> values,
                   std::source_location here = std::source_location::current()) const;
  // The same with the value `first` (a row label), then value_at(0) ..
  // value_at(count - 1): for the rows written millions of times, whose
  // values are taken from a table as they are edited. Each gives one type
  // (std::int16_t, std::int32_t, float, Hundredths or RowValue); a 16-bit
  // integer under an I field and Hundredths under Fw.2 take their texts
  // straight from the field's table.
  // `count` may be a std::integral_constant: a row of a fixed width is
  // then edited without a loop count.
  // Measured against the span overload (pinned Release, the largest run of
  // all four kinds): that path takes about 1.5 times as long (2.4 times the
  // instructions), so this one stays.
  template <class First, class Count, class ValueAt>
  std::size_t edit(std::span<char> room, First first, Count count, ValueAt value_at,
                   const std::source_location& here) const;

  // Signed hundredths that have texts under Fw.2: every 16-bit count, and
  // up to the largest F6.2 shows. Pages are touched only for those that occur.
  static constexpr std::int32_t kLowestHundredth = -32768;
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

  void check(std::span<char> room, std::size_t n) const {
    if (n > count_) {
      refuse("more values than the row plan has fields");
    }
    if (room.size() < room_size()) {
      refuse("a row room smaller than the plan's");
    }
  }
  // Fields from .. to - 1 of the run at `at`, field k's value value_of(k);
  // `to` may be a std::integral_constant, which fixes the loop's count.
  template <class To, class ValueOf>
  static void edit_run(char* at, const Run& run, std::size_t from, To to, const ValueOf& value_of,
                       const std::source_location& here);
  // The signed hundredths of a finite real as Fw.2 rounds them, when its
  // text is in the tables.
  static bool hundredths_of(float x, std::int32_t& key) {
    std::uint64_t n = 0;
    if (!rounded_units(x, 2, n) || n > static_cast<std::uint64_t>(kHighestHundredth)) {
      return false;
    }
    key = x < 0 ? -static_cast<std::int32_t>(n) : static_cast<std::int32_t>(n);
    return key >= kLowestHundredth;
  }
  // One field of any value: its text from the run's table when it has one.
  static void edit_value(char* at, const Run& run, const RowValue& v, const std::source_location& here);
  // A text not made yet: the walk's field edit makes it.
  [[gnu::noinline]] static void make_text(Slot& slot, const LayoutItem& item, const RowValue& v,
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
  // A label field, then one run of all the other fields: most tables' rows.
  // Edited without the loop over runs, which saves about 8% of the largest
  // run's time (a fifth of its instructions), measured pinned in Release.
  bool label_and_run_ = false;
  std::size_t count_ = 0;  // fields
  // With k values: the row's length (the fields before k and the fixed
  // characters up to field k), and the end of field k - 1.
  std::array<std::uint16_t, kMaxFields + 1> lengths_{};
  std::array<std::uint16_t, kMaxFields + 1> ends_{};
  std::array<char, kMaxLine + kSlot> fixed_{};  // literals and the blanks of nX, in their columns
};

template <class To, class ValueOf>
[[gnu::always_inline]] inline void RowPlan::edit_run(char* at, const Run& run, std::size_t from, To to,
                                                     const ValueOf& value_of, const std::source_location& here) {
  using V = std::remove_cvref_t<decltype(value_of(std::size_t{0}))>;
  // Locals: the bytes stored into the row may alias anything reached through
  // a reference, which would be loaded again after every field.
  const ValueOf value_at = value_of;
  Slot* const table = run.table;
  const std::size_t width = run.item.width;
  const auto end = static_cast<std::size_t>(to);
  constexpr bool kInt16 = std::is_same_v<V, std::int16_t>;
  constexpr bool kInt32 = std::is_same_v<V, std::int32_t>;
  constexpr bool kHundredths = std::is_same_v<V, Hundredths>;
  constexpr bool kReal32 = std::is_same_v<V, float>;
  // The text of the value keyed `index` in the run's table, made the first time.
  const auto put = [table, &run, &here](char* field, std::size_t index, const V& v) {
    Slot& slot = table[index];
    if (slot[0] == 0) [[unlikely]] {
      make_text(slot, run.item, RowValue(v), here);
    }
    std::memcpy(field, slot.data(), kSlot);
  };
  // Values that key the run's table take their slot without further tests
  // (a 32-bit integer once it is known to fit, a real once it is rounded).
  std::size_t k = from;
  if constexpr (kInt16 || kInt32) {
    if (run.texts == Texts::Integers) {
      for (; k < end; ++k, at += width) {
        const V v = value_at(k);
        if constexpr (kInt32) {
          if (v < -32768 || v > 32767) {
            break;
          }
        }
        put(at, static_cast<std::uint16_t>(v), v);
      }
    }
  } else if constexpr (kHundredths) {
    if (run.texts == Texts::Hundredths) {
      for (; k < end; ++k, at += width) {
        const V v = value_at(k);
        put(at, static_cast<std::size_t>(std::int32_t{v.n} - kLowestHundredth), v);
      }
    }
  } else if constexpr (kReal32) {
    if (run.texts == Texts::Hundredths) {
      for (; k < end; ++k, at += width) {
        const float v = value_at(k);
        std::int32_t key = 0;
        if (!hundredths_of(v, key)) [[unlikely]] {
          edit_value(at, run, RowValue(v), here);  // asterisks, or the walk's fault
          continue;
        }
        put(at, static_cast<std::size_t>(key - kLowestHundredth), v);
      }
    }
  }
  for (; k < end; ++k, at += width) {
    edit_value(at, run, RowValue(value_at(k)), here);  // every other kind of value
  }
}

template <class First, class Count, class ValueAt>
[[gnu::always_inline]] inline std::size_t RowPlan::edit(std::span<char> room, First first, Count count,
                                                        ValueAt value_at, const std::source_location& here) const {
  const std::size_t n = 1 + static_cast<std::size_t>(count);
  check(room, n);
  char* const out = room.data();
  const auto label = [first](std::size_t) { return first; };
  const Run& head = runs_[0];
  copy_fixed(out, head.fixed_from, head.column);
  edit_run(out + head.column, head, 0, 1, label, here);
  if (label_and_run_) {
    if (n > 1) {
      const Run& body = runs_[1];
      copy_fixed(out, body.fixed_from, body.column);
      edit_run(out + body.column, body, 0, count, value_at, here);
    }
    copy_fixed(out, ends_[n], lengths_[n]);
    return lengths_[n];
  }
  // The first run begins with the label; every later field is value_at's.
  const auto rest = [value_at](std::size_t k) { return value_at(k - 1); };
  const std::size_t head_end = head.count < n ? head.count : n;
  edit_run(out + head.column + head.item.width, head, 1, head_end, rest, here);
  for (std::size_t r = 1; r < run_count_ && runs_[r].first < n; ++r) {
    const Run& run = runs_[r];
    copy_fixed(out, run.fixed_from, run.column);
    const std::size_t end = std::size_t{run.first} + run.count < n ? std::size_t{run.first} + run.count : n;
    edit_run(out + run.column, run, run.first, end, rest, here);
  }
  copy_fixed(out, ends_[n], lengths_[n]);
  return lengths_[n];
}

// One row through the plan, as write(unit, layout, values) writes it, edited
// straight into the unit's room: one line.
// Inlined whole into the caller, which lets the values' tables stay in registers.
template <class First, class Count, class ValueAt>
[[gnu::always_inline]] inline void write(int unit, const RowPlan& plan, First first, Count count, ValueAt value_at,
                                         std::source_location here = std::source_location::current()) {
  detail::UnitLine out(unit, here);
  char* const room = out.room(plan.room_size());
  out.commit(plan.edit({room, plan.room_size()}, first, count, value_at, here));
}
void write(int unit, const RowPlan& plan, std::span<const RowValue> values,
           std::source_location here = std::source_location::current());
inline void write(int unit, const RowPlan& plan, std::initializer_list<RowValue> values,
                  std::source_location here = std::source_location::current()) {
  write(unit, plan, std::span<const RowValue>(values.begin(), values.size()), here);
}

}  // namespace lake

#include "common/row_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "common/checked.h"

namespace lake {
namespace {

using Slot = std::array<char, RowPlan::kSlot>;

// Texts are shared by every field of one kind and width, from fixed pools
// claimed when a plan is made; pages are touched only for the values that
// occur. A field of a width beyond the pool is edited each time. A slot whose
// first byte is 0 (never a field character) is not made yet.
constexpr std::size_t kIntegerTables = 4;
std::array<std::array<Slot, 65536>, kIntegerTables> g_integer_texts;
std::array<std::uint16_t, kIntegerTables> g_integer_widths;  // 0: free

// Under Fw.2 a real's text depends only on its sign and its hundredths,
// rounded as edit_real_f rounds them; these are the hundredths of F6.2's
// texts, and of narrower fields' asterisks.
constexpr std::int32_t kLowestHundredth = RowPlan::kLowestHundredth;
constexpr std::int32_t kHighestHundredth = RowPlan::kHighestHundredth;
constexpr std::size_t kHundredthTables = 2;
std::array<std::array<Slot, kHighestHundredth - kLowestHundredth + 1>, kHundredthTables> g_hundredth_texts;
std::array<std::uint16_t, kHundredthTables> g_hundredth_widths;

template <std::size_t N, std::size_t M>
Slot* claim(std::array<std::array<Slot, M>, N>& tables, std::array<std::uint16_t, N>& widths, std::uint16_t width) {
  for (std::size_t k = 0; k < N; ++k) {
    if (widths[k] == width || widths[k] == 0) {
      widths[k] = width;
      return tables[k].data();
    }
  }
  return nullptr;
}

// The fixed characters and the fields of a layout, column by column, as the
// walk places them.
class PlanBuilder : public detail::LineColumns {
 public:
  explicit PlanBuilder(std::span<char> fixed) : LineColumns(fixed.data()), start_(fixed.data()) {}

  // The column of n characters placed at the current one.
  std::size_t column_of(std::size_t n) { return static_cast<std::size_t>(place(n) - start_); }
  [[noreturn]] void slash() { refuse_item(); }
  [[noreturn]] void dollar() { refuse_item(); }
  [[noreturn]] static void refuse_item() {
    throw std::logic_error("a row plan of a layout with more than literals, nX, I and F");
  }

 private:
  const char* start_;
};

}  // namespace

Value RowValue::value() const {
  switch (kind_) {
    case Kind::Int16:
      return Value(static_cast<std::int16_t>(bits_));
    case Kind::Int32:
      return Value(bits_);
    case Kind::Real32:
      return Value(real());
    case Kind::Hundredths:
      break;
  }
  return Value(to_real32(checked_div(bits_, 100)));
}

RowPlan::RowPlan(const Layout& layout) {
  PlanBuilder line(fixed_);
  const auto add_field = [&](const LayoutItem& it) {
    if (it.kind == ItemKind::FieldA) {
      PlanBuilder::refuse_item();
    }
    if (count_ == kMaxFields) {
      throw std::logic_error("more fields than a row plan holds");
    }
    lengths_[count_] = static_cast<std::uint16_t>(line.length());
    const std::size_t column = line.column_of(it.width);
    Texts texts = Texts::None;
    Slot* table = nullptr;
    if (it.width > 0 && it.width <= kSlot) {
      if (it.kind == ItemKind::FieldI) {
        table = claim(g_integer_texts, g_integer_widths, it.width);
        texts = Texts::Integers;
      } else if (it.digits == 2) {
        table = claim(g_hundredth_texts, g_hundredth_widths, it.width);
        texts = Texts::Hundredths;
      }
    }
    if (table == nullptr) {
      texts = Texts::None;
    }
    Run* last = run_count_ > 0 ? &runs_[run_count_ - 1] : nullptr;
    if (last == nullptr || column != ends_[count_] || last->texts != texts || last->table != table ||
        last->item.kind != it.kind || last->item.width != it.width || last->item.digits != it.digits) {
      Run& run = runs_[run_count_++];
      run.item = it;
      run.item.count = 1;
      run.first = static_cast<std::uint16_t>(count_);
      run.fixed_from = ends_[count_];
      run.column = static_cast<std::uint16_t>(column);
      run.texts = texts;
      run.table = table;
      last = &run;
    }
    ++last->count;
    ++count_;
    ends_[count_] = static_cast<std::uint16_t>(column + it.width);
  };
  // The fields one by one, the literals and blanks on the way carried out,
  // by the walk itself.
  detail::LayoutWalk walk(layout);
  while (const LayoutItem* field = walk.next(line)) {
    add_field(*field);
  }
  lengths_[count_] = static_cast<std::uint16_t>(line.length());
  label_and_run_ = run_count_ == 2 && runs_[0].count == 1;
}

void RowPlan::make_text(Slot& slot, const LayoutItem& item, const RowValue& v, const std::source_location& here) {
  edit_field(slot.data(), item, v.value(), here);
}

void RowPlan::edit_value(char* at, const Run& run, const RowValue& v, const std::source_location& here) {
  using Kind = RowValue::Kind;
  Slot* slot = nullptr;
  if (run.texts == Texts::Integers) {
    if ((v.kind() == Kind::Int16 || v.kind() == Kind::Int32) && v.integer() >= -32768 && v.integer() <= 32767) {
      slot = run.table + static_cast<std::uint16_t>(v.integer());
    }
  } else if (run.texts == Texts::Hundredths) {
    std::int32_t key = 0;
    if (v.kind() == Kind::Hundredths) {
      slot = run.table + (v.integer() - kLowestHundredth);
    } else if (v.kind() == Kind::Real32 && hundredths_of(v.real(), key)) {
      slot = run.table + (key - kLowestHundredth);
    }
  }
  if (slot == nullptr) {
    // No table for it: the walk's field edit each time, which also ends the
    // run on a real that is not finite.
    edit_field(at, run.item, v.value(), here);
    return;
  }
  if ((*slot)[0] == 0) {
    make_text(*slot, run.item, v, here);
  }
  std::memcpy(at, slot->data(), kSlot);
}

std::size_t RowPlan::edit(std::span<char> room, std::span<const RowValue> values, std::source_location here) const {
  const std::size_t n = values.size();
  check(room, n);
  char* const out = room.data();
  for (std::size_t r = 0; r < run_count_ && runs_[r].first < n; ++r) {
    const Run& run = runs_[r];
    copy_fixed(out, run.fixed_from, run.column);
    const std::size_t end = std::size_t{run.first} + run.count < n ? std::size_t{run.first} + run.count : n;
    char* at = out + run.column;
    for (std::size_t k = run.first; k < end; ++k, at += run.item.width) {
      edit_value(at, run, values[k], here);
    }
  }
  copy_fixed(out, ends_[n], lengths_[n]);
  return lengths_[n];
}

void RowPlan::refuse(const char* why) { throw std::logic_error(why); }

void write(int unit, const RowPlan& plan, std::span<const RowValue> values, std::source_location here) {
  detail::UnitLine out(unit, here);
  char* const room = out.room(plan.room_size());
  out.commit(plan.edit({room, plan.room_size()}, values, here));
}

}  // namespace lake

#include "depthnorm/depth_row.h"

#include <cmath>
#include <cstring>

#include "common/edit.h"
#include "common/fatal.h"

namespace depthnorm {
namespace {

constexpr int kWidth = 6;
constexpr int kDecimals = 2;

// Under F6.2 a temperature's text depends only on its sign and its
// hundredths, rounded as edit_real_f rounds them; from 999.99 up and from
// -99.99 down it does not fit. Each text is made once, by edit_real_f, when
// first met: a field's characters and 2 spare bytes, 0 first while not made.
constexpr std::int32_t kLowest = -9999;
constexpr std::int32_t kHighest = 99999;
using Slot = std::array<char, 8>;
std::array<Slot, kHighest - kLowest + 1> g_texts;

// The slot of a finite x, or nullptr when its field is asterisks.
Slot* slot_of(float x) {
  // 24 + 7 bits: exact in double, and rounded as edit_real_f does.
  const double scaled = std::fabs(static_cast<double>(x)) * 100.0;
  if (!(scaled < kHighest + 0.5)) {
    return nullptr;
  }
  const auto n = static_cast<std::int32_t>(scaled + 0.5);
  const std::int32_t key = x < 0 ? -n : n;
  if (key < kLowest) {
    return nullptr;
  }
  return &g_texts[static_cast<std::size_t>(key - kLowest)];
}

// I3 and " | " of each depth that has 3 digits, made when first needed.
std::array<Slot, 1000> g_depths;

const Slot& depth_text(std::int32_t depth, Slot& other) {
  const bool listed = depth >= 0 && depth < static_cast<std::int32_t>(g_depths.size());
  Slot& slot = listed ? g_depths[static_cast<std::size_t>(depth)] : other;
  if (!listed || slot[0] == 0) {
    std::memcpy(lake::edit_integer(slot.data(), depth, 3), " | ", 3);
  }
  return slot;
}

}  // namespace

std::size_t edit_depth_row(DepthRowRoom& out, std::int32_t depth, std::span<const float> temperatures,
                           std::source_location here) {
  if (temperatures.size() > kDepthRowDays) {
    lake::fatal(lake::ErrorKind::Subscript, here);
  }
  for (const float t : temperatures) {
    if (!std::isfinite(t)) {
      lake::fatal(lake::ErrorKind::NonFinite, here);
    }
  }
  Slot other;
  std::memcpy(out.data(), depth_text(depth, other).data(), sizeof(Slot));
  char* at = out.data() + 6;
  for (const float t : temperatures) {
    if (Slot* slot = slot_of(t)) {
      if ((*slot)[0] == 0) {
        lake::edit_real_f(slot->data(), t, kWidth, kDecimals);
      }
      std::memcpy(at, slot->data(), slot->size());
    } else {
      lake::edit_real_f(at, t, kWidth, kDecimals);
    }
    at += kWidth;
  }
  return static_cast<std::size_t>(at - out.data());
}

}  // namespace depthnorm

// Layouts in edit-descriptor notation, parsed once; layout_walk.h walks them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/value.h"

namespace lake {

enum class ItemKind : std::uint8_t {
  Literal,     // 'text'
  Skip,        // nX
  Slash,       // /
  Dollar,      // $
  FieldA,      // Aw, or A (width 0: the text's own length)
  FieldI,      // Iw
  FieldF,      // Fw.d
  GroupOpen,   // k(   (count = k)
  GroupClose,  // )
};

struct LayoutItem {
  ItemKind kind;
  std::uint16_t count = 1;  // repeat count of a field or group; n of nX
  std::uint16_t width = 0;
  std::uint16_t digits = 0;
  std::uint16_t partner = 0;  // index of the matching ( or )
  std::string_view literal;   // points into the notation, quotes stripped
};

// A layout such as " ' Record Length=', I6, 3X, 'DataPoints   =', I6 ".
// The notation must outlive the layout (it is always a string literal).
class Layout {
 public:
  static constexpr int kMaxItems = 48;
  explicit Layout(std::string_view notation);  // a malformed layout is a build fault: throws std::logic_error

  std::span<const LayoutItem> items() const { return {items_.data(), count_}; }
  std::string_view notation() const { return notation_; }
  // Index of the outermost group that reversion returns to, or 0.
  std::size_t reversion_start() const { return reversion_; }

 private:
  std::array<LayoutItem, kMaxItems> items_{};
  std::size_t count_ = 0;
  std::size_t reversion_ = 0;
  std::string_view notation_;
};

}  // namespace lake

// The layout walk apart from units: editing values into lines, and splitting
// a line into items. layout_io.cpp connects these to files and the console.
#pragma once

#include <cstring>
#include <source_location>
#include <stdexcept>
#include <span>
#include <string_view>

#include "common/layout.h"
#include "common/limits.h"
#include "common/value.h"

namespace lake {

// Receives the finished lines of one layout write.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // chars: the line's characters; dollar: a $ was carried out in the line.
  virtual void line(std::string_view chars, bool dollar) = 0;
};

// Carries out the layout with the values; every finished line goes to sink.
// A real that is not finite under I or F is the fatal NonFinite error.
void walk_write(const Layout& layout, std::span<const Value> values, LineSink& sink,
                std::source_location here = std::source_location::current());

// One field of the walk: its width for v (A without a width: the text's
// length), and v edited into it at `out` as the walk edits it. A real that is
// not finite under I or F is the fatal NonFinite error at `here`.
std::size_t field_width(const LayoutItem& field, const Value& v);
void edit_field(char* out, const LayoutItem& field, const Value& v, const std::source_location& here);

struct ParseResult {
  bool ok;     // false: a field held a character it does not take
  int column;  // columns of the line taken so far (where the bad field was met)
};

// Reads the fields of one line into the items (beyond the line: blanks).
ParseResult parse_line(std::string_view line, const Layout& layout, std::span<const Item> items);

namespace detail {

// One walk over a layout for writing and reading alike: carries out the items
// that take no value through the context and hands out one field at a time.
class LayoutWalk {
 public:
  explicit LayoutWalk(const Layout& layout) : items_(layout.items()), restart_(layout.reversion_start()) {}

  // The next field, or nullptr at the end of the layout.
  template <class Context>
  const LayoutItem* next(Context& ctx) {
    if (repeats_left_ > 0) {
      --repeats_left_;
      return field_;
    }
    while (pos_ < items_.size()) {
      const LayoutItem& it = items_[pos_++];
      switch (it.kind) {
        case ItemKind::Literal:
          ctx.literal(it.literal);
          break;
        case ItemKind::Skip:
          ctx.skip(it.count);
          break;
        case ItemKind::Slash:
          for (unsigned k = 0; k < it.count; ++k) {
            ctx.slash();
          }
          break;
        case ItemKind::Dollar:
          ctx.dollar();
          break;
        case ItemKind::GroupOpen:
          group_left_ = it.count;
          break;
        case ItemKind::GroupClose:
          if (--group_left_ > 0) {
            pos_ = it.partner + 1u;
          }
          break;
        case ItemKind::FieldA:
        case ItemKind::FieldI:
        case ItemKind::FieldF:
          field_ = &it;
          repeats_left_ = it.count - 1u;
          fields_in_pass_ = true;
          return field_;
      }
    }
    return nullptr;
  }

  // More values than fields: again from the last outermost group, with its full count.
  void revert() {
    if (!fields_in_pass_) {
      throw std::logic_error("values left for a layout part without fields");
    }
    pos_ = restart_;
    fields_in_pass_ = false;
  }

 private:
  std::span<const LayoutItem> items_;
  std::size_t restart_;
  std::size_t pos_ = 0;
  unsigned group_left_ = 0;
  unsigned repeats_left_ = 0;
  const LayoutItem* field_ = nullptr;
  bool fields_in_pass_ = false;
};

// One line's columns as the walk places them, in a buffer of kMaxLine
// characters at least: the columns skipped by nX become blanks only when a
// character follows them.
class LineColumns {
 public:
  explicit LineColumns(char* buffer) : buf_(buffer) {}

  // Room for n characters at the current column; a line beyond kMaxLine is
  // a build fault (std::logic_error).
  char* place(std::size_t n) {
    if (col_ + n > kMaxLine) {
      throw std::logic_error("a layout line longer than the line buffer");
    }
    if (col_ > len_) {
      std::memset(buf_ + len_, ' ', col_ - len_);
    }
    char* at = buf_ + col_;
    col_ += n;
    len_ = col_;
    return at;
  }
  void literal(std::string_view text) { std::memcpy(place(text.size()), text.data(), text.size()); }
  void skip(std::size_t n) { col_ += n; }
  std::size_t length() const { return len_; }
  std::string_view chars() const { return {buf_, len_}; }
  void clear() {
    col_ = 0;
    len_ = 0;
  }

 private:
  char* buf_;
  std::size_t col_ = 0;
  std::size_t len_ = 0;
};

}  // namespace detail

}  // namespace lake

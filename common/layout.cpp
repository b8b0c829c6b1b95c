/*
 * Turns a layout notation such as "(I5, 2F6.2)" into a flat array of items, and refuses a
 * malformed one with a std::logic_error that quotes it. The Layout constructor drops an enclosing
 * pair of parentheses, lets Parser fill the array in one pass, notes where the last group opens
 * and then checks the widest line. Groups stay in the array as an opening and a closing item that
 * hold each other's index. Literals are views into the notation, so its characters must outlive
 * the layout.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/chars.h"
#include "common/limits.h"
#include "common/layout.h"

namespace lake {
namespace {

// Positions are shown counting from 1. npos means that the layout as a whole is at fault, and no
// position is given.
[[noreturn]] void refuse(std::string_view notation, std::size_t at, const char* why) {
  std::string text = "malformed layout \"";
  text.append(notation);
  text += '"';
  if (at != std::string_view::npos) {
    text += " at ";
    text += std::to_string(at + 1);
  }
  text += ": ";
  text += why;
  throw std::logic_error(text);
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Index just past the literal that starts with the quote at `at`, or npos when it is not closed.
std::size_t literal_end(std::string_view s, std::size_t at) {
  for (std::size_t i = at + 1; i < s.size(); ++i) {
    if (s[i] == '\'') {
      // A doubled quote is part of the literal and does not end it: for 'it''s' starting at 0, the
      // pair at 3 and 4 is skipped and the result is 7.
      if (i + 1 < s.size() && s[i + 1] == '\'') {
        ++i;
        continue;
      }
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// "(I5, 2F6.2)" and "I5, 2F6.2" are the same layout: a pair of parentheses
// around the whole of it is no group.
std::string_view without_enclosing(std::string_view s, std::size_t& offset) {
  std::size_t first = 0;
  while (first < s.size() && is_blank(s[first])) {
    ++first;
  }
  std::size_t last = s.size();
  while (last > first && is_blank(s[last - 1])) {
    --last;
  }
  if (first >= last || s[first] != '(' || s[last - 1] != ')') {
    return s;
  }
  int depth = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (s[i] == '\'') {
      const std::size_t e = literal_end(s, i);
      if (e == std::string_view::npos) {
        return s;  // the parser reports it
      }
      // Parentheses inside a literal do not count. The loop's ++i then steps past the closing
      // quote.
      i = e - 1;
    } else if (s[i] == '(') {
      ++depth;
    } else if (s[i] == ')') {
      if (--depth == 0 && i + 1 != last) {
        return s;  // the first group closes before the end: "(1X), I3"
      }
    }
  }
  // Lets the parser, which sees only the body, report positions in the full notation. The other
  // returns leave offset at the caller's zero.
  offset = first + 1;
  return s.substr(first + 1, last - first - 2);
}

// Good for one run. p_ is the read position, open_ the index of the open group's first item or
// kNone, and last_ what was read just before, which decides where a comma is required or refused.
// Two items need a comma between them; a slash or an opening parenthesis separates by itself.
class Parser {
 public:
  Parser(std::string_view notation, std::string_view body, std::size_t offset,
         std::array<LayoutItem, Layout::kMaxItems>& items)
      : notation_(notation), s_(body), offset_(offset), items_(items) {}

  std::size_t run() {
    for (;;) {
      skip_blanks();
      if (p_ >= s_.size()) {
        break;
      }
      const char c = s_[p_];
      if (c == ',') {
        // Refuses ", I3" and "I3,,I3" but takes "I3/,I3".
        if (last_ != Last::Item && last_ != Last::Slash) {
          fail("comma without an item before it");
        }
        ++p_;
        last_ = Last::Comma;
      } else if (c == ')') {
        close_group();
      } else if (c == '/') {
        ++p_;
        add_slash(1);
      } else {
        item();
      }
    }
    if (open_ != kNone) {
      fail("group not closed");
    }
    if (last_ == Last::Comma) {
      fail("comma without an item after it");
    }
    return count_;
  }

 private:
  enum class Last : std::uint8_t { None, Open, Item, Comma, Slash };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  [[noreturn]] void fail(const char* why) const { refuse(notation_, offset_ + p_, why); }

  void skip_blanks() {
    while (p_ < s_.size() && is_blank(s_[p_])) {
      ++p_;
    }
  }

  bool number_follows() const { return p_ < s_.size() && is_digit(s_[p_]); }

  // Checking the limit after each digit keeps v small: with a limit of 65535 it never passes
  // 655359. Without a digit the result is 0, so callers look for one first.
  std::uint16_t number(unsigned limit) {
    unsigned v = 0;
    while (p_ < s_.size() && is_digit(s_[p_])) {
      v = v * 10 + static_cast<unsigned>(s_[p_] - '0');
      if (v > limit) {
        fail("number too large");
      }
      ++p_;
    }
    return static_cast<std::uint16_t>(v);
  }

  std::uint16_t width() {
    if (!number_follows()) {
      fail("field without a width");
    }
    const std::uint16_t w = number(kMaxLine);
    if (w == 0) {
      fail("field of width 0");
    }
    return w;
  }

  LayoutItem& add(ItemKind kind) {
    if (count_ >= items_.size()) {
      fail("too many items");
    }
    LayoutItem& it = items_[count_++];
    // Clears the slot, so members that the caller does not set keep their defaults.
    it = LayoutItem{};
    it.kind = kind;
    return it;
  }

  void begin_item() {
    if (last_ == Last::Item) {
      fail("comma missing between items");
    }
    last_ = Last::Item;
  }

  void add_slash(std::uint16_t count) {
    add(ItemKind::Slash).count = count;
    last_ = Last::Slash;
  }

  void item() {
    const char c = s_[p_];
    if (c == '\'') {
      literal();
      return;
    }
    if (c == '$') {
      begin_item();
      ++p_;
      add(ItemKind::Dollar);
      return;
    }
    std::uint16_t count = 1;
    bool counted = false;
    // The count goes with what follows it: "3/" becomes one slash item of count 3, "2F6.2" one
    // field of count 2, and "2(" a group of count 2.
    if (is_digit(c)) {
      count = number(0xFFFF);
      if (count == 0) {
        fail("repeat count 0");
      }
      counted = true;
      skip_blanks();
      if (p_ >= s_.size()) {
        fail("count without an item");
      }
    }
    const char k = upper_ascii(s_[p_]);
    if (k == '/' && counted) {
      ++p_;
      add_slash(count);
      return;
    }
    if (k == '(') {
      open_group(count);
      return;
    }
    begin_item();
    ++p_;
    switch (k) {
      case 'X': {
        if (!counted) {
          fail("X without a count");
        }
        add(ItemKind::Skip).count = count;
        break;
      }
      case 'A': {
        LayoutItem& it = add(ItemKind::FieldA);
        it.count = count;
        // Width 0 marks an A written without a width. It cannot be mistaken for a written one,
        // since width() refuses 0.
        it.width = number_follows() ? width() : 0;
        break;
      }
      case 'I': {
        LayoutItem& it = add(ItemKind::FieldI);
        it.count = count;
        it.width = width();
        break;
      }
      case 'F': {
        LayoutItem& it = add(ItemKind::FieldF);
        it.count = count;
        it.width = width();
        if (p_ >= s_.size() || s_[p_] != '.') {
          fail("F field without its decimals");
        }
        ++p_;
        if (!number_follows()) {
          fail("F field without its decimals");
        }
        it.digits = number(kMaxDecimals);
        // The point needs a column of its own: F3.2 passes, F2.2 does not.
        if (it.digits >= it.width) {
          fail("F field too narrow for its decimals");
        }
        break;
      }
      default:
        // Steps back so that the error points at the unknown character. A literal or $ after a
        // count also ends here, as both are recognised only without one.
        --p_;
        fail("unknown item");
    }
  }

  // 'it''s' is held as the two literals "it'" and "s", both pointing into the notation.
  void literal() {
    begin_item();
    const std::size_t end = literal_end(s_, p_);
    if (end == std::string_view::npos) {
      fail("literal not closed");
    }
    std::size_t from = p_ + 1;
    for (std::size_t i = from; i < end - 1; ++i) {
      if (s_[i] == '\'') {  // the first of a doubled quote
        // The piece keeps the first quote of the pair, and the next piece starts after the second.
        // In 'it''s', i = 3 yields characters 1 to 3, and from becomes 5, where the "s" is.
        add_literal(s_.substr(from, i + 1 - from));
        from = i + 2;
        ++i;
      }
    }
    add_literal(s_.substr(from, end - 1 - from));
    p_ = end;
  }

  void add_literal(std::string_view text) {
    // An empty literal, or the empty rest after a final doubled quote, takes up no item.
    if (!text.empty()) {
      add(ItemKind::Literal).literal = text;
    }
  }

  void open_group(std::uint16_t count) {
    if (open_ != kNone) {
      fail("nested group");
    }
    if (last_ == Last::Item) {
      fail("comma missing between items");
    }
    ++p_;
    // Taken before add, which moves count_ on.
    open_ = count_;
    add(ItemKind::GroupOpen).count = count;
    last_ = Last::Open;
  }

  void close_group() {
    if (open_ == kNone) {
      fail("')' without its '('");
    }
    if (last_ == Last::Open) {
      fail("empty group");
    }
    if (last_ == Last::Comma) {
      fail("comma without an item after it");
    }
    const std::size_t close = count_;
    LayoutItem& it = add(ItemKind::GroupClose);
    // The closing item repeats the count, and each end learns the other's index, so a reader of
    // the array can jump between them.
    it.count = items_[open_].count;
    it.partner = static_cast<std::uint16_t>(open_);
    items_[open_].partner = static_cast<std::uint16_t>(close);
    open_ = kNone;
    ++p_;
    last_ = Last::Item;
  }

  std::string_view notation_;
  std::string_view s_;
  std::size_t offset_;
  std::array<LayoutItem, Layout::kMaxItems>& items_;
  std::size_t count_ = 0;
  std::size_t p_ = 0;
  std::size_t open_ = kNone;
  Last last_ = Last::None;
};

std::size_t fixed_width(const LayoutItem& it) {
  switch (it.kind) {
    case ItemKind::Literal:
      return it.literal.size();
    case ItemKind::Skip:
      return it.count;
    case ItemKind::FieldA:
    case ItemKind::FieldI:
    case ItemKind::FieldF:
      // Widening the count first makes the product a size_t, so a large repeat count cannot
      // overflow a narrower type.
      return std::size_t{it.count} * it.width;  // plain A counts 0 here; the walk checks it
    default:
      return 0;
  }
}

// The widest line the layout's literals, skips and fields can build.
std::size_t widest_line(std::span<const LayoutItem> items) {
  std::size_t widest = 0;
  std::size_t line = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const LayoutItem& it = items[i];
    if (it.kind == ItemKind::Slash) {
      widest = std::max(widest, line);
      line = 0;
    } else if (it.kind == ItemKind::GroupOpen) {
      // The group's own lines: before its first /, between two, after its last.
      std::size_t before = 0, inside = 0, after = 0, run = 0;
      bool slash = false;
      // Groups do not nest, so one flat pass over the items between the two ends is enough.
      for (std::size_t j = i + 1; j < it.partner; ++j) {
        if (items[j].kind == ItemKind::Slash) {
          if (slash) {
            inside = std::max(inside, run);
          } else {
            before = run;
          }
          slash = true;
          run = 0;
        } else {
          run += fixed_width(items[j]);
        }
      }
      // Without a slash all repeats share the current line: 3(I5,1X) adds 3 * 6 = 18.
      if (!slash) {
        line += std::size_t{it.count} * run;
      } else {
        // Each repeat joins its tail to the head of the next, and the last tail stays open for
        // what follows the group. For I3,2(I5/F6.2), before is 5 and after is 6, giving lines of 3
        // + 5 = 8 and 6 + 5 = 11, and then a line that goes on from 6.
        after = run;
        widest = std::max({widest, line + before, inside, it.count > 1 ? after + before : 0});
        line = after;
      }
      i = it.partner;
    } else {
      line += fixed_width(it);
    }
  }
  // The last line has no slash after it to count it.
  return std::max(widest, line);
}

}  // namespace

Layout::Layout(std::string_view notation) : notation_(notation) {
  std::size_t offset = 0;
  const std::string_view body = without_enclosing(notation, offset);
  count_ = Parser(notation, body, offset, items_).run();
  for (std::size_t i = 0; i < count_; ++i) {
    if (items_[i].kind == ItemKind::GroupOpen) {
      // Later groups overwrite earlier ones, so this ends on the last group's opening item.
      reversion_ = i;
    }
  }
  // width() limits each field alone, but repeats and neighbours add up, so the sum needs its own
  // check.
  if (widest_line(items()) > kMaxLine) {
    refuse(notation, std::string_view::npos, "a line longer than the line buffer");
  }
}

}  // namespace lake

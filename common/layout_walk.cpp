#include "common/layout_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "common/chars.h"
#include "common/edit.h"
#include "common/fatal.h"

namespace lake {
namespace {

// The line being built: a current column and the furthest column written.
class LineBuilder : public detail::LineColumns {
 public:
  explicit LineBuilder(LineSink& sink) : LineColumns(buf_), sink_(sink) {}

  void slash() { deliver(); }
  void dollar() { dollar_ = true; }

  void deliver() {
    sink_.line(chars(), dollar_);
    clear();
    dollar_ = false;
  }

 private:
  LineSink& sink_;
  bool dollar_ = false;
  char buf_[kMaxLine];
};

[[noreturn]] void mismatch(const char* what) { throw std::logic_error(what); }

}  // namespace

std::size_t field_width(const LayoutItem& field, const Value& v) {
  if (field.kind == ItemKind::FieldA) {
    if (v.kind() != ValueKind::Text) {
      mismatch("a number under an A field");
    }
    return field.width != 0 ? field.width : v.text().size();
  }
  return field.width;
}

void edit_field(char* out, const LayoutItem& field, const Value& v, const std::source_location& here) {
  const int w = static_cast<int>(field_width(field, v));
  switch (field.kind) {
    case ItemKind::FieldA:
      edit_text(out, v.text(), w);
      return;
    case ItemKind::FieldI:
      switch (v.kind()) {
        case ValueKind::Int16:
        case ValueKind::Int32:
          edit_integer(out, v.integer(), w);
          return;
        case ValueKind::Real32:
          if (!std::isfinite(v.real())) {
            fatal(ErrorKind::NonFinite, here);
          }
          edit_real_i(out, v.real(), w);
          return;
        case ValueKind::Text:
          break;
      }
      mismatch("a text under an I field");
    case ItemKind::FieldF:
      switch (v.kind()) {
        case ValueKind::Real32:
          if (!std::isfinite(v.real())) {
            fatal(ErrorKind::NonFinite, here);
          }
          edit_real_f(out, v.real(), w, field.digits);
          return;
        case ValueKind::Int16:
        case ValueKind::Int32:
          edit_integer_f(out, v.integer(), w, field.digits);
          return;
        case ValueKind::Text:
          break;
      }
      mismatch("a text under an F field");
    default:
      mismatch("not a field");
  }
}

namespace {

// ---- reading ---------------------------------------------------------------

// The line being read: a position, and blanks beyond its end.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  char at(std::size_t i) const { return i < line_.size() ? line_[i] : ' '; }
  // Columns [from, from + w) when the line holds them all, else empty.
  std::string_view field(std::size_t from, std::size_t w) const {
    return from + w <= line_.size() ? line_.substr(from, w) : std::string_view();
  }
  std::size_t pos() const { return pos_; }
  void set_pos(std::size_t p) { pos_ = p; }
  std::size_t taken() const { return std::min(pos_, line_.size()); }

  void literal(std::string_view) { mismatch("a literal in an input layout"); }
  void skip(unsigned n) { pos_ += n; }
  void slash() { mismatch("a / in an input layout"); }
  void dollar() { mismatch("a $ in an input layout"); }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

// The columns [pos, end) of an integer or real field; a comma moves end to
// just after itself, where the next field begins.
struct Columns {
  std::size_t pos;
  std::size_t end;

  // The field's next character that is not a blank, at pos: false at the
  // field's end or at a comma, which ends the field there.
  bool next(const LineReader& r, char& c) {
    for (; pos < end; ++pos) {
      c = r.at(pos);
      if (c == ',') {
        end = ++pos;
        return false;
      }
      if (c != ' ') {
        return true;
      }
    }
    return false;
  }
};

// A field of the form the programs write: blanks, an optional sign, then
// digits (at most 18) and at most one point, to the field's end.
struct PlainNumber {
  bool negative = false;
  bool point = false;
  std::uint64_t digits = 0;  // all of them, as one number
  int decimals = 0;          // those after the point
};

// The quick route of the integer and real reads: true when the field is plain.
bool plain_number(std::string_view f, PlainNumber& n) {
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') {
    ++i;
  }
  n.negative = i < f.size() && f[i] == '-';
  i += i < f.size() && (f[i] == '-' || f[i] == '+') ? 1 : 0;
  int count = 0;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (is_digit(c)) {
      n.digits = n.digits * 10 + static_cast<unsigned>(c - '0');
      ++count;
      n.decimals += n.point ? 1 : 0;
    } else if (c == '.' && !n.point) {
      n.point = true;
    } else {
      return false;
    }
  }
  return count > 0 && count <= 18;
}

bool read_integer(LineReader& r, unsigned w, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  Columns s{r.pos(), r.pos() + w};
  // The quick route first; any other field takes the general one below.
  if (PlainNumber n; plain_number(r.field(s.pos, w), n) && !n.point) {
    const auto magnitude = static_cast<std::int64_t>(n.digits);
    const std::int64_t v = n.negative ? -magnitude : magnitude;
    if (v < lo || v > hi) {
      return false;
    }
    out = v;
    r.set_pos(s.end);
    return true;
  }
  bool sign = false, negative = false, digits = false;
  std::int64_t v = 0;
  for (char c = 0; s.next(r, c); ++s.pos) {
    if ((c == '+' || c == '-') && !sign && !digits) {
      sign = true;
      negative = c == '-';
      continue;
    }
    if (!is_digit(c)) {
      return false;
    }
    digits = true;
    v = v * 10 + (c - '0');
    if (v > hi + 1) {
      return false;  // more than the item holds
    }
  }
  if (sign && !digits) {
    return false;
  }
  v = negative ? -v : v;
  if (v < lo || v > hi) {
    return false;
  }
  out = v;
  r.set_pos(s.end);
  return true;
}

long double pow10(int e) {
  return e < kExactPowersOfTen ? kPowersOfTen[static_cast<std::size_t>(e)] : std::pow(10.0L, e);
}

// The field's value: mantissa times 10^scale in extended precision, stored
// as a 32-bit real; false when that is too large for one.
bool set_real(LineReader& r, std::size_t end, std::uint64_t mantissa, int scale, bool negative, float& out) {
  long double value = static_cast<long double>(mantissa);
  if (mantissa != 0) {
    value = scale >= 0 ? value * pow10(scale) : value / pow10(-scale);
  }
  const float f = static_cast<float>(negative ? -value : value);
  if (!std::isfinite(f)) {
    return false;  // too large for a 32-bit real
  }
  out = f;
  r.set_pos(end);
  return true;
}

bool read_real(LineReader& r, unsigned w, unsigned d, float& out) {
  Columns s{r.pos(), r.pos() + w};
  // The quick route first; any other field takes the general one below.
  if (PlainNumber n; plain_number(r.field(s.pos, w), n)) {
    return set_real(r, s.end, n.digits, -(n.point ? n.decimals : static_cast<int>(d)), n.negative, out);
  }
  bool sign = false, negative = false, point = false, any = false;
  int mantissa_digits = 0;
  std::uint64_t mantissa = 0;
  int decimals = 0;   // digits after the point that made it into the mantissa
  int dropped = 0;    // digits before the point beyond what the mantissa holds
  bool in_exponent = false, exponent_sign = false, exponent_negative = false;
  int exponent_digits = 0;
  int exponent = 0;
  for (char c = 0; s.next(r, c); ++s.pos) {
    any = true;
    if (in_exponent) {
      if ((c == '+' || c == '-') && !exponent_sign && exponent_digits == 0) {
        exponent_sign = true;
        exponent_negative = c == '-';
      } else if (is_digit(c)) {
        ++exponent_digits;
        exponent = std::min(exponent * 10 + (c - '0'), 99999);
      } else {
        return false;
      }
      continue;
    }
    if (is_digit(c)) {
      ++mantissa_digits;
      if (mantissa < 1000000000000000000u) {
        mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
        decimals += point ? 1 : 0;
      } else if (!point) {
        ++dropped;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else if ((c == '+' || c == '-') && !sign && mantissa_digits == 0 && !point) {
      sign = true;
      negative = c == '-';
    } else if ((c == '+' || c == '-') && mantissa_digits > 0) {
      in_exponent = true;  // 1.5-3: the sign begins the exponent
      exponent_sign = true;
      exponent_negative = c == '-';
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && mantissa_digits > 0) {
      in_exponent = true;
    } else {
      return false;
    }
  }
  if (any && (mantissa_digits == 0 || (in_exponent && exponent_digits == 0))) {
    return false;
  }
  const int scale = dropped + (exponent_negative ? -exponent : exponent) - (point ? decimals : static_cast<int>(d));
  return set_real(r, s.end, mantissa, scale, negative, out);
}

void read_text(LineReader& r, unsigned w, std::span<char> item) {
  const std::size_t len = item.size();
  const std::size_t width = w != 0 ? w : len;
  const std::size_t from = r.pos() + (width > len ? width - len : 0);
  const std::size_t n = std::min(width, len);
  for (std::size_t i = 0; i < n; ++i) {
    item[i] = r.at(from + i);
  }
  for (std::size_t i = n; i < len; ++i) {
    item[i] = ' ';
  }
  r.set_pos(r.pos() + width);
}

bool read_field(LineReader& r, const LayoutItem& field, const Item& item) {
  switch (field.kind) {
    case ItemKind::FieldA:
      if (item.kind() != ValueKind::Text) {
        mismatch("a number item under an A field");
      }
      read_text(r, field.width, item.text());
      return true;
    case ItemKind::FieldI: {
      std::int64_t v = 0;
      if (item.kind() == ValueKind::Int16) {
        if (!read_integer(r, field.width, std::numeric_limits<std::int16_t>::min(),
                          std::numeric_limits<std::int16_t>::max(), v)) {
          return false;
        }
        item.i16() = static_cast<std::int16_t>(v);
        return true;
      }
      if (item.kind() == ValueKind::Int32) {
        if (!read_integer(r, field.width, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), v)) {
          return false;
        }
        item.i32() = static_cast<std::int32_t>(v);
        return true;
      }
      mismatch("an item that is no integer under an I field");
    }
    case ItemKind::FieldF: {
      if (item.kind() != ValueKind::Real32) {
        mismatch("an item that is no real under an F field");
      }
      float f = 0.0f;
      if (!read_real(r, field.width, field.digits, f)) {
        return false;
      }
      item.f32() = f;
      return true;
    }
    default:
      mismatch("not a field");
  }
}

int as_column(std::size_t n) {
  return static_cast<int>(std::min<std::size_t>(n, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

}  // namespace

void walk_write(const Layout& layout, std::span<const Value> values, LineSink& sink, std::source_location here) {
  detail::LayoutWalk walk(layout);
  LineBuilder line(sink);
  std::size_t next = 0;
  for (;;) {
    const LayoutItem* field = walk.next(line);
    if (field == nullptr) {
      if (next == values.size()) {
        break;
      }
      line.deliver();
      walk.revert();
      continue;
    }
    if (next == values.size()) {
      break;
    }
    const Value& v = values[next++];
    edit_field(line.place(field_width(*field, v)), *field, v, here);
  }
  line.deliver();
}

ParseResult parse_line(std::string_view line, const Layout& layout, std::span<const Item> items) {
  detail::LayoutWalk walk(layout);
  LineReader reader(line);
  for (const Item& item : items) {
    const LayoutItem* field = walk.next(reader);
    if (field == nullptr) {
      mismatch("more items than the input layout has fields");
    }
    const std::size_t start = reader.pos();
    if (!read_field(reader, *field, item)) {
      return {false, as_column(std::min(start, line.size()))};
    }
  }
  return {true, as_column(reader.taken())};
}

}  // namespace lake

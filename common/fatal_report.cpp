#include "common/fatal_report.h"

#include <cstring>

namespace lake::detail {

void UnitReport::set_name(std::string_view n) {
  name_size = n.size() < name.size() ? n.size() : name.size();
  if (name_size > 0) std::memcpy(name.data(), n.data(), name_size);  // an empty name may have no storage
}

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kNumberRoom = 74;  // a number begins a new line from this column on

// Words move to a new line when they would bring it to 80 characters or
// more, numbers from column 74 on, and no character goes past column 80.
class Report {
 public:
  explicit Report(ReportText& text) : text_(text) { text_.size = 0; }

  void new_line() {
    raw('\r');
    raw('\n');
    column_ = 0;
  }

  // A word runs up to and including the next blank.
  void text(std::string_view t) {
    while (!t.empty()) {
      const std::size_t blank = t.find(' ');
      const std::size_t size = blank == std::string_view::npos ? t.size() : blank + 1;
      if (column_ > 0 && column_ + size >= kWidth) new_line();
      for (const char c : t.substr(0, size)) put(c);
      t.remove_prefix(size);
    }
  }

  void number(std::int64_t n) {
    if (column_ >= kNumberRoom) new_line();
    std::array<char, 24> digits{};
    std::size_t k = 0;
    std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    do {
      digits[k++] = static_cast<char>('0' + m % 10);
      m /= 10;
    } while (m != 0);
    if (n < 0) put('-');
    while (k > 0) put(digits[--k]);
  }

 private:
  void put(char c) {
    if (column_ >= kWidth) new_line();
    raw(c);
    ++column_;
  }
  void raw(char c) {
    if (text_.size < text_.chars.size()) text_.chars[text_.size++] = c;
  }

  ReportText& text_;
  std::size_t column_ = 0;
};

}  // namespace

void make_report(ReportText& text, ErrorKind kind, std::string_view message, const UnitReport* unit,
                 std::span<const RoutineEntry> innermost_first) {
  Report r(text);
  r.new_line();
  if (message.empty()) {
    r.text("Run-time error ");
    r.number(static_cast<int>(kind));
  } else {
    r.text(message);
  }
  if (unit != nullptr) {
    r.text(",");
    r.text(" FILE=");
    r.text(unit->name_size > 0 ? unit->name_view() : std::string_view("SCRATCH"));
    r.text(", UNIT=");
    if (unit->console) {
      r.text("*");
    } else {
      r.number(unit->number);
    }
    if (unit->record_part == RecordPart::Shown) {
      r.text(", RECORD=");
      r.number(unit->record % 65536);
      r.text(", COLUMN=");
      r.number(unit->column);
    }
  }
  bool first = true;
  for (const RoutineEntry& e : innermost_first) {
    r.new_line();
    r.text(first ? " in " : " called from ");
    r.text(e.name);
    r.text(" line ");
    r.number(e.line);
    if (!e.file.empty()) {
      r.text(" of ");
      r.text(e.file);
    }
    first = false;
  }
  r.new_line();
}

}  // namespace lake::detail

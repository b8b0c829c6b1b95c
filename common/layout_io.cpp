// Layout writes and reads and message lines, to the console or a text file.
#include "common/layout_io.h"

#include <algorithm>

#include "common/console.h"
#include "common/layout_walk.h"
#include "common/text_file.h"
#include "common/unit_line.h"

namespace lake {
namespace {

// Each line of the walk into the unit.
class UnitSink final : public LineSink {
 public:
  UnitSink(int unit, std::source_location here) : out_(unit, here) {}
  void line(std::string_view chars, bool dollar) override {
    // Room is asked for and committed for an empty line too, so a layout's / still yields a line;
    // only the copy is left out.
    char* const room = out_.room(chars.size());
    if (!chars.empty()) std::copy(chars.begin(), chars.end(), room);
    out_.commit(chars.size(), dollar ? detail::LineEnd::Open : detail::LineEnd::Closed);
  }

 private:
  // One UnitLine serves all lines of a write, each a room() and commit() pair.
  detail::UnitLine out_;
};

// Keeps the first line of the walk: those that a / or reversion adds are dropped, and a line
// longer than the text is cut. A shorter line leaves the rest of the text as it was, which is why
// write_text blanks it first.
class TextSink final : public LineSink {
 public:
  explicit TextSink(std::span<char> text) : text_(text) {}
  void line(std::string_view chars, bool) override {
    if (done_) return;
    done_ = true;
    std::copy_n(chars.begin(), std::min(chars.size(), text_.size()), text_.begin());
  }

 private:
  std::span<char> text_;
  bool done_ = false;
};

}  // namespace

// The walk stops at the first field left without a value, so with no values the literals before
// that field are still written. Values beyond the last field start a new line at the reversion
// point.
void write(int unit, const Layout& layout, std::span<const Value> values, std::source_location here) {
  UnitSink sink(unit, here);
  walk_write(layout, values, sink, here);
}

void write_text(std::span<char> text, const Layout& layout, std::initializer_list<Value> values,
                std::source_location here) {
  std::fill(text.begin(), text.end(), ' ');
  TextSink sink(text);
  walk_write(layout, std::span<const Value>(values.begin(), values.size()), sink, here);
}

void message(int unit, std::initializer_list<std::string_view> texts, std::source_location here) {
  detail::UnitLine out(unit, here);
  const std::span<const std::string_view> all(texts.begin(), texts.size());
  // A file's line is every text; on the screen a blank control character
  // begins each line, and the texts that fit before column 80 follow it. A
  // line holds at most kMaxLine characters, as a layout's line does.
  const std::size_t control = out.screen() ? 1 : 0;
  std::size_t next = 0;
  // The body runs once even without texts, so an empty list still writes a line.
  do {
    std::size_t size = 0, end = next;
    for (; end < all.size(); ++end) {
      // With size still 0 a text is taken whatever its length, so end moves past next and the loop
      // comes to an end.
      if (out.screen() && size > 0 && size + all[end].size() > detail::kScreenWidth) break;
      size += all[end].size();
    }
    const std::size_t length = std::min(control + size, kMaxLine);
    char* const room = out.room(length);
    char* at = room;
    if (control > 0) *at++ = ' ';
    for (; next < end; ++next) {
      // Once the line is full, left is 0 and the remaining texts add nothing, yet next still moves
      // on. With a length of 10 and a control blank, texts of 6 and 5 characters give 6 and then
      // 3.
      const std::size_t left = length - static_cast<std::size_t>(at - room);
      at = std::copy_n(all[next].begin(), std::min(all[next].size(), left), at);
    }
    out.commit(length);
  } while (next < all.size());
}

namespace {

detail::UnitReport console_input() {
  return detail::console_report(detail::ConsoleSide::Input, detail::RecordPart::Shown);
}

bool read_line(int unit, const Layout& layout, std::span<const Item> targets, OnBadField on_bad,
               std::source_location here) {
  if (unit == kConsole) {
    std::string_view line;
    switch (detail::console_read_line(line)) {
      case detail::ConsoleRead::Line:
        break;
      case detail::ConsoleRead::End:
        detail::fatal_with(ErrorKind::EndOfFile, console_input(), here);
      case detail::ConsoleRead::Failed:
        detail::fatal_with(ErrorKind::ReadFailed, console_input(), here);
    }
    // Items are stored field by field, so those before a bad field keep their new values. Under
    // I5, I5 the line "   12  x 4" stores 12, then fails with column 5, where the second field
    // starts.
    const ParseResult r = parse_line(line, layout, targets);
    detail::console_set_read_column(r.column);
    if (r.ok) return true;
    if (on_bad == OnBadField::Branch) return false;
    detail::fatal_with(ErrorKind::BadField, console_input(), here);
  }
  detail::Unit& u = detail::text_unit(unit, detail::Access::Read, here);
  const std::string_view line = detail::text_read_line(u, here);
  const ParseResult r = parse_line(line, layout, targets);
  // Set before r.ok is tested, so the column is up to date on the Branch return and for the fatal
  // report alike.
  u.column = r.column;
  if (r.ok) return true;
  if (on_bad == OnBadField::Branch) return false;
  detail::fatal_with(ErrorKind::BadField, detail::report_of(u, detail::RecordPart::Shown), here);
}

}  // namespace

bool read(int unit, const Layout& layout, std::initializer_list<Item> items, OnBadField on_bad,
          std::source_location here) {
  return read_line(unit, layout, std::span<const Item>(items.begin(), items.size()), on_bad, here);
}

}  // namespace lake

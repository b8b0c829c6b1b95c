// Layout writes and reads and message lines, to the console or a text file.
#include "common/layout_io.h"

#include <algorithm>

#include "common/console.h"
#include "common/layout_walk.h"
#include "common/text_file.h"

namespace lake {
namespace {

class ConsoleSink final : public LineSink {
 public:
  explicit ConsoleSink(Here here) : here_(here) {}
  void line(std::string_view chars, bool dollar) override { detail::console_line(chars, dollar, here_); }

 private:
  Here here_;
};

// Output files get no control character and ignore $.
class FileSink final : public LineSink {
 public:
  FileSink(detail::Unit& u, Here here) : unit_(u), here_(here) {}
  void line(std::string_view chars, bool) override { detail::text_line(unit_, chars, here_); }

 private:
  detail::Unit& unit_;
  Here here_;
};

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

void write(int unit, const Layout& layout, std::span<const Value> values, Here here) {
  if (unit == kConsole) {
    ConsoleSink sink(here);
    walk_write(layout, values, sink, here);
    return;
  }
  FileSink sink(detail::text_unit(unit, true, here), here);
  walk_write(layout, values, sink, here);
}

void write_text(std::span<char> text, const Layout& layout, std::initializer_list<Value> values, Here here) {
  std::fill(text.begin(), text.end(), ' ');
  TextSink sink(text);
  walk_write(layout, std::span<const Value>(values.begin(), values.size()), sink, here);
}

void message(int unit, std::initializer_list<std::string_view> texts, Here here) {
  if (unit == kConsole) {
    detail::console_message(std::span<const std::string_view>(texts.begin(), texts.size()), here);
    return;
  }
  detail::text_line(detail::text_unit(unit, true, here), std::span<const std::string_view>(texts.begin(), texts.size()),
                    here);
}

namespace {

bool read_line(int unit, const Layout& layout, std::span<const Item> targets, OnBadField on_bad, Here here) {
  if (unit == kConsole) {
    std::string_view line;
    switch (detail::console_read_line(line)) {
      case detail::ConsoleRead::Line:
        break;
      case detail::ConsoleRead::End:
        detail::fatal_with(ErrorKind::EndOfFile, detail::console_report(true, true), here);
      case detail::ConsoleRead::Failed:
        detail::fatal_with(ErrorKind::ReadFailed, detail::console_report(true, true), here);
    }
    const ParseResult r = parse_line(line, layout, targets);
    detail::console_set_read_column(r.column);
    if (r.ok) return true;
    if (on_bad == OnBadField::Branch) return false;
    detail::fatal_with(ErrorKind::BadField, detail::console_report(true, true), here);
  }
  detail::Unit& u = detail::text_unit(unit, false, here);
  const std::string_view line = detail::text_read_line(u, here);
  const ParseResult r = parse_line(line, layout, targets);
  u.column = r.column;
  if (r.ok) return true;
  if (on_bad == OnBadField::Branch) return false;
  detail::fatal_with(ErrorKind::BadField, detail::report_of(u, true), here);
}

}  // namespace

bool read(int unit, const Layout& layout, std::initializer_list<Item> items, OnBadField on_bad, Here here) {
  return read_line(unit, layout, std::span<const Item>(items.begin(), items.size()), on_bad, here);
}

}  // namespace lake

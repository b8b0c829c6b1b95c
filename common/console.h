// The console: lines to the screen under the line discipline (control
// character, advance, no-advance mark, after-read state), message lines, the
// end-of-run advance, and lines read from the keyboard.
#pragma once

#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "common/units.h"

namespace lake::detail {

void console_reset(int in_fd, int out_fd);

// A line from the layout writer: chars[0] is the control character.
void console_line(std::string_view chars, bool dollar, std::source_location here);
void console_message(std::span<const std::string_view> texts, std::source_location here);

enum class ConsoleRead : std::uint8_t { Line, End, Failed };
// One line of input; the line stays valid until the next read.
ConsoleRead console_read_line(std::string_view& line);
void console_set_read_column(std::int64_t column);

// The end-of-run advance; false when it could not be written. Once per run.
bool console_close();
// The same from the interrupt handler: async-signal-safe.
void console_close_on_interrupt();

UnitReport console_report(bool reading, bool with_record);

}  // namespace lake::detail

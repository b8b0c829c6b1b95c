// The console: lines to the screen under the line discipline (control
// character, advance, no-advance mark, after-read state), the end-of-run
// advance, and lines read from the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string_view>

#include "common/fatal.h"

namespace lake::detail {

// Message texts wrap before this column on the screen.
inline constexpr std::size_t kScreenWidth = 80;

void console_reset(int in_fd, int out_fd);

// Room for a screen line, kLineRoom bytes (the room every line is sized
// for), edited in place, then given to console_line.
char* console_room();
// A line: chars[0] is the control character; dollar: the layout's $ was
// carried out (the next line gets no advance).
void console_line(std::string_view chars, bool dollar, std::source_location here);

enum class ConsoleRead : std::uint8_t { Line, End, Failed };
// One line of input; the line stays valid until the next read.
ConsoleRead console_read_line(std::string_view& line);
void console_set_read_column(std::int64_t column);

// The end-of-run advance; false when it could not be written. Once per run.
bool console_close();
// The same from the stop's end: async-signal-safe.
void console_close_on_stop();

enum class ConsoleSide : std::uint8_t { Input, Output };
UnitReport console_report(ConsoleSide side, RecordPart part);

}  // namespace lake::detail

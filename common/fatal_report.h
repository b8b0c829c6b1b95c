// The fatal-error report: message, file context and routine chain, wrapped
// at 80 columns, each line ended by CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/error_kind.h"

namespace lake::detail {

enum class RecordPart : std::uint8_t { Omitted, Shown };

// What the report shows of a unit (a file or the console), copied at the
// moment of the error.
struct UnitReport {
  bool console = false;  // unit shown as "*"
  int number = 0;
  std::array<char, 128> name{};
  std::size_t name_size = 0;  // 0: a file without a name
  RecordPart record_part = RecordPart::Omitted;
  std::int64_t record = 0;
  std::int64_t column = 0;
  Cause cause = Cause::None;  // what the system reported

  void set_name(std::string_view n);
  std::string_view name_view() const { return {name.data(), name_size}; }
};

// One routine of the chain: its name and the line it was executing, in the
// source file of that line (a routine spans several files).
struct RoutineEntry {
  std::string_view name;
  std::uint_least32_t line = 0;
  std::string_view file;  // the file's name without its folder; empty: not shown
};

// The report's bytes, made whole before any goes out: one write sends them,
// so a stop once it has begun finds the report sent or the stream blocked.
struct ReportText {
  std::array<char, 16384> chars{};  // far more than 64 routines of the programs' names take
  std::size_t size = 0;
};

// An empty message names the kind by its number. A report longer than the
// text holds is cut there.
void make_report(ReportText& text, ErrorKind kind, std::string_view message, const UnitReport* unit,
                 std::span<const RoutineEntry> innermost_first);

}  // namespace lake::detail

// The fatal-error report: message, file context and routine chain, wrapped
// at 80 columns, each line ended by CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/fatal.h"
#include "common/units.h"

namespace lake::detail {

struct RoutineEntry {
  std::string_view name;
  std::uint_least32_t line = 0;
};

// An empty message names the kind by its number. Nothing here fails the run.
void write_report(int fd, ErrorKind kind, std::string_view message, const UnitReport* unit,
                  std::span<const RoutineEntry> innermost_first);

}  // namespace lake::detail

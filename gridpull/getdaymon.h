// The date labels of one day group.
#pragma once

#include <cstdint>
#include <source_location>

#include "common/checked.h"
#include "gridpull/run_state.h"

namespace gridpull {

// Fills labels 1 to count ("MM/DD") for the consecutive days from day/month,
// then sets day/month to the day after the last label.
void GETDAYMON(std::int32_t& day, std::int32_t& month, const std::int32_t& count,
               lake::Table1<DateLabel, kGroupDays>& labels,
               std::source_location call = std::source_location::current());

}  // namespace gridpull

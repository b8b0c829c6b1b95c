// The calendar both programs use: 365 days, no leap day.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lake {

inline constexpr std::array<std::int8_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Full names, blank-padded to 10 characters.
inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January   ", "February  ", "March     ", "April     ", "May       ", "June      ",
    "July      ", "August    ", "September ", "October   ", "November  ", "December  "};

inline constexpr std::array<std::string_view, 12> kMonthAbbreviations = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace lake

// Every layout DEPTHNORM writes or reads, in the notation of its tables. The
// files that write the lines parse them once; the tests parse them too.
#pragma once

#include <string_view>

namespace depthnorm::layouts {

// The lake code asked for when the command line has none (run.cpp).
inline constexpr std::string_view kLakePrompt = "' Please enter the lake name ', '(SUP,MIC,NHU,GEO,ERI,ONT): ', $";
inline constexpr std::string_view kLakeAnswer = "(A3)";

// The report (profile_report.cpp): its head, each month's lines, and the depth rows,
// the depth in metres, then the temperature of each day of the block.
inline constexpr std::string_view kReportHead =
    "10X, A40, /, 24X, A20, /, /, 'The following temperature data is for ', A60, /, A60, /, "
    "'The temperature is in degrees Celsius and the depth range is', ' 0 - ', I3, ' meters.', /, "
    "'The depth interval is 1 meter.'";
inline constexpr std::string_view kMonthLine = "/, /, 20X, 'Normal Lake Temperature Profiles for ', A3";
inline constexpr std::string_view kDayOfMonth = "/, 35X, 'Day of Month', /";
inline constexpr std::string_view kDayNumbers = "5X, 12I6";
inline constexpr std::string_view kDashRuler =
    "4X, '---------------------------------------------------------------------------'";
inline constexpr std::string_view kDepthRow = "I3, ' | ', 12F6.2";
inline constexpr std::string_view kTwoEmptyLines = "/";
inline constexpr std::string_view kAsteriskRuler =
    "'********************************************************************************'";

}  // namespace depthnorm::layouts

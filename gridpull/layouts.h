// Every layout GRIDPULL writes or reads, in the notation of its tables. The
// files that write the lines parse them once; the tests parse them too.
#pragma once

#include <string_view>

namespace gridpull::layouts {

// The dialogue (dialogue.cpp) and the title line (run.cpp).
inline constexpr std::string_view kLakeMenu =
    "' Which lake do you wish to process?', /, ' (1)Superior (2)Michigan (3)Huron', "
    "' (4)Erie (5)Ontario  (Q)Quit', /, ' Enter the number [1-5,Q]: ', $";
inline constexpr std::string_view kKindMenu =
    "' Which data do you wish to extract from the data base?', /, "
    "' (1)Locations (2)Bathymetry (3)Watertemp', ' (4)Ice Cover', /, "
    "' Enter number(s) separated by commas ', '(or Q to quit): ', $";
inline constexpr std::string_view kStartPrompt = "' Please enter the starting month for temp/ice data: ', $";
inline constexpr std::string_view kEndPrompt = "' Please enter the ending month for temp/ice data: ', $";
inline constexpr std::string_view kA1 = "(A1)";
inline constexpr std::string_view kA10 = "(A10)";
inline constexpr std::string_view kI4 = "(I4)";
inline constexpr std::string_view kTitleLine = "'Data for ', A30";

// The locations step (locations.cpp): its progress line, and the scratch
// file's lines, the gridpoint number, its latitude and longitude, written
// there and read back by gridpoint_tables.cpp.
inline constexpr std::string_view kLocationsProgress = "' Now extracting ', A10, ' Data        ', A1, $";
inline constexpr std::string_view kScratchLine = "I5, 2F6.2";

// The gridpoint section (gridpoint_tables.cpp); the table rows are the row
// number, then the location and/or the depth.
inline constexpr std::string_view kHeaderBlock =
    "' Record Length=', I6, 3X, 'DataPoints   =', I6, /, "
    "' Image Rows   =', I6, 3X, 'Image Columns=', I6, /, "
    "' Orbitframe Start Row  =', I4, 3X, 'Orbitframe Start Column=', I4, /, "
    "' Orbitframe End Row    =', I4, 3X, 'Orbitframe End Column=', I4";
inline constexpr std::string_view kBathymetryStatistics =
    "' Mean Bathymetry (meters) = ', F7.2, 3X, ' Standard Dev. of Bathymetry = ', F7.2, /, "
    "' Minimum Bathymetry (m)   = ', F7.2, 3X, ' Maximum Bathymetry (m)   = ', F7.2";
inline constexpr std::string_view kLocationHeading =
    "'The following location data is for ', A30, /, 'There are ', I5, ' gridpoints.', /, "
    "'GPNum   Lat   Lon'";
inline constexpr std::string_view kBathymetryHeading =
    "'The following bathymetry data is for ', A30, /, 'There are ', I5, ' gridpoints.', /, "
    "'GPNum  Bth(meters)'";
inline constexpr std::string_view kBothHeading =
    "'The following location and bathymetry data is for ', A30, /, 'There are ', I5, ' gridpoints.', /, "
    "'GPNum   Lat   Lon  Bth(meters)'";
inline constexpr std::string_view kLocationRow = "I5, 2F6.2";
inline constexpr std::string_view kBathymetryRow = "I5, I5";
inline constexpr std::string_view kBothRow = "I5, 2F6.2, I5";
inline constexpr std::string_view kSectionEnd = "/";

// The daily passes (daily_pass.cpp, getdaymon.cpp).
inline constexpr std::string_view kDailyProgress = "' Now extracting ', A12, ' Data for ', A10, I5, '% ', A1, $";
inline constexpr std::string_view kLabelLine = "'GPNum', 1X, 11(1X, A5)";
inline constexpr std::string_view kI2 = "(I2)";

// Water temperature (water_temperature.cpp): the value rows are the row
// number, then each value / 100 as a 32-bit real.
inline constexpr std::string_view kTemperatureHeading =
    "'The following water temp data (deg C) is for ', A30, /, 'There are ', I5, ' gridpoints.', "
    "'   -99 indicates ice covered.'";
inline constexpr std::string_view kStatisticsRow = "A5, 1X, 11F6.2";
inline constexpr std::string_view kTemperatureRow = "I5, 1X, 11F6.2";
inline constexpr std::string_view kTemperatureTrailer = "(/)";

// Ice cover (ice_cover.cpp): the value rows are the row number, then each percentage.
inline constexpr std::string_view kIceHeading =
    "'The following ice cover data (%) is for ', A30, /, 'There are ', I5, ' gridpoints.'";
inline constexpr std::string_view kIceRow = "I5, 1X, 11I6";

}  // namespace gridpull::layouts

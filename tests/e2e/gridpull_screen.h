// GRIDPULL's own screen texts, each as the screen shows it after the line
// before it: a menu begins on a new line.
#pragma once

#include <string>

namespace testing_support {

inline const std::string kLakeMenu =
    "\r\nWhich lake do you wish to process?"
    "\r\n(1)Superior (2)Michigan (3)Huron (4)Erie (5)Ontario  (Q)Quit"
    "\r\nEnter the number [1-5,Q]: ";
inline const std::string kKindMenu =
    "\r\nWhich data do you wish to extract from the data base?"
    "\r\n(1)Locations (2)Bathymetry (3)Watertemp (4)Ice Cover"
    "\r\nEnter number(s) separated by commas (or Q to quit): ";
inline const std::string kStartPrompt = "Please enter the starting month for temp/ice data: ";
inline const std::string kEndPrompt = "Please enter the ending month for temp/ice data: ";
inline const std::string kFinished = "\r\n Finished!" + std::string(40, ' ') + "\r\n";

}  // namespace testing_support

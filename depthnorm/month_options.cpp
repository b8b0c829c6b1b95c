// The month options of the command line: CAPS upper-cases one, OPTION_CHECK
// turns it into a month number or explains what it should look like.
#include <string_view>

#include "common/chars.h"
#include "common/fatal.h"
#include "common/layout_io.h"
#include "depthnorm/routines.h"

namespace depthnorm {
namespace {

// Six characters per month: the number text, then the abbreviation.
constexpr std::string_view kMonthOptions = "1  JAN2  FEB3  MAR4  APR5  MAY6  JUN7  JUL8  AUG9  SEP10 OCT11 NOV12 DEC";
static_assert(kMonthOptions.size() == 72);

}  // namespace

void CAPS(std::span<char> text, const std::int32_t& count, std::source_location call) {
  lake::Routine frame("CAPS", call);
  const std::int32_t n = count;
  // A count beyond the text would reach outside it; the text's end stops it.
  for (std::int32_t i = 1; i <= n && static_cast<std::size_t>(i) <= text.size(); ++i) {
    // Codes 97-122 less 32: the layer's ASCII folding, byte for byte.
    char& c = text[static_cast<std::size_t>(i - 1)];
    c = lake::upper_ascii(c);
  }
}

void OPTION_CHECK(const MonthOption& option, std::int32_t& month, std::source_location call) {
  lake::Routine frame("OPTION_CHECK", call);
  const std::string_view given(option.data(), option.size());
  for (std::int32_t k = 1; k <= 12; ++k) {
    const std::size_t at = static_cast<std::size_t>(6 * (k - 1));
    if (given == kMonthOptions.substr(at + 3, 3) || given == kMonthOptions.substr(at, 3)) {
      month = k;
      return;
    }
  }
  month = 0;
  lake::message(lake::kConsole, {"Error in option chosen :"});
  lake::message(lake::kConsole, {"There can only be one space separating lake ", "name and option."});
  lake::message(lake::kConsole, {"It must be in correct form. Option is NOT ", "case sensitive."});
  lake::message(lake::kConsole, {"(eg: JAN, feb, MaR, ..., deC -or- 1, 2, ..., 12)"});
}

}  // namespace depthnorm

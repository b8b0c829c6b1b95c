// GRIDPULL's dialogue: which lake, which data kinds, which months. Wrong
// answers bring a message and the question again; Q quits with status 0.
#include "common/layout_io.h"
#include "gridpull/layouts.h"
#include "gridpull/run_state.h"

namespace gridpull {
namespace {

// Fills the lake code, the four data kind flags, the month range and the day count of RunState
// from console answers, repeating each question until its answer passes. The kinds must come
// before the months, because only water temperature or ice cover leads to the month questions;
// otherwise the month fields and day count stay as they were. Q ends the run at the lake and kinds
// questions only.
const lake::Layout kLakeMenu(layouts::kLakeMenu);
const lake::Layout kKindMenu(layouts::kKindMenu);
const lake::Layout kStartPrompt(layouts::kStartPrompt);
const lake::Layout kEndPrompt(layouts::kEndPrompt);
const lake::Layout kA1(layouts::kA1);
const lake::Layout kA10(layouts::kA10);
const lake::Layout kI4(layouts::kI4);

// The answer digit is the position here: '1' gives SUP and '3' gives HUR. The accepted range in
// ask_lake must follow the length of this table.
constexpr std::array<std::array<char, 3>, 5> kLakeCodes = {{{'S', 'U', 'P'}, {'M', 'I', 'C'}, {'H', 'U', 'R'},
                                                          {'E', 'R', 'I'}, {'O', 'N', 'T'}}};

bool is_kind_digit(char c) { return c >= '1' && c <= '4'; }

void ask_lake(RunState& s) {
  for (;;) {
    lake::write(lake::kConsole, kLakeMenu);
    char answer[1];
    lake::read(lake::kConsole, kA1, {std::span<char>(answer)});
    if (answer[0] >= '1' && answer[0] <= '5') {
      s.lake_code = kLakeCodes[static_cast<std::size_t>(answer[0] - '1')];
      break;
    }
    if (answer[0] == 'Q' || answer[0] == 'q') lake::normal_end();
    lake::message(lake::kConsole, {"Invalid entry. Must be 1, 2, 3, 4, or 5."});
  }
  lake::message(lake::kConsole, {});
}

// Scans positions 1 to 9; position 10 is only ever the neighbour of 9.
bool kinds_accepted(const std::array<char, 10>& a) {
  // Two digits side by side are refused, so "12" fails and "1,2" passes. The scan goes left to
  // right, so "1,Q" quits but "12Q" is refused before its Q is seen. Blanks alone pass and choose
  // no kind.
  for (std::size_t p = 0; p < 9; ++p) {
    const char c = a[p];
    const char n = a[p + 1];
    if (is_kind_digit(c)) {
      if (is_kind_digit(n)) return false;
    } else if (c == ',' || c == ' ') {
      continue;
    } else if (c == 'Q' || c == 'q') {
      lake::normal_end();
    } else {
      return false;
    }
  }
  return true;
}

void ask_kinds(RunState& s) {
  for (;;) {
    lake::write(lake::kConsole, kKindMenu);
    std::array<char, 10> answer;
    lake::read(lake::kConsole, kA10, {std::span<char>(answer)});
    if (kinds_accepted(answer)) {
      // Flags are cleared only once an answer is accepted, and a repeated digit just sets its flag
      // again.
      s.locations = s.bathymetry = s.water_temperature = s.ice_cover = false;
      for (char c : answer) {
        if (c == '1') s.locations = true;
        if (c == '2') s.bathymetry = true;
        if (c == '3') s.water_temperature = true;
        if (c == '4') s.ice_cover = true;
      }
      return;
    }
    lake::message(lake::kConsole, {" Invalid entry. Must be digits 1 to 4."});
  }
}

void ask_months(RunState& s) {
  for (;;) {
    lake::write(lake::kConsole, kStartPrompt);
    // The read's result is tested first, so a field that cannot be read never reaches the range
    // check.
    if (lake::read(lake::kConsole, kI4, {s.start_month}, lake::OnBadField::Branch) && s.start_month >= 1 &&
        s.start_month <= 12) {
      break;
    }
    lake::message(lake::kConsole, {" Invalid start month.  Must be integer 1-12."});
  }
  for (;;) {
    lake::write(lake::kConsole, kEndPrompt);
    if (!lake::read(lake::kConsole, kI4, {s.end_month}, lake::OnBadField::Branch) || s.end_month < 1 ||
        s.end_month > 12) {
      lake::message(lake::kConsole, {" Invalid end month.  Must be integer 1-12."});
      continue;
    }
    // Equal months are allowed and give one month; the range never runs across the new year.
    if (s.end_month < s.start_month) {
      lake::message(lake::kConsole, {" Invalid end month.  Must be >= start month."});
      continue;
    }
    break;
  }
  // January to February gives 31 + 28 = 59. The checks above leave at least one month in the
  // range, which matters because the daily pass divides by this count for its progress line.
  std::int16_t days = 0;
  for (std::int32_t m = s.start_month; m <= s.end_month; ++m) days = static_cast<std::int16_t>(days + month_length(m));
  s.day_count = days;
}

}  // namespace

void dialogue(RunState& s) {
  ask_lake(s);
  ask_kinds(s);
  if (s.water_temperature || s.ice_cover) ask_months(s);
}

}  // namespace gridpull

#include "gridpull/getdaymon.h"

#include <span>

#include "common/layout_io.h"
#include "gridpull/layouts.h"

namespace gridpull {
namespace {

const lake::Layout kI2(layouts::kI2);

// The routine keeps its own month lengths, fixed at build time.
const lake::Table1<std::int32_t, 12> kDaysIn = [] {
  lake::Table1<std::int32_t, 12> t;
  for (std::int32_t m = 1; m <= 12; ++m) t(m) = lake::kMonthLengths[static_cast<std::size_t>(m - 1)];
  return t;
}();

}  // namespace

void GETDAYMON(std::int32_t& day, std::int32_t& month, const std::int32_t& count,
               lake::Table1<DateLabel, kGroupDays>& labels, std::source_location call) {
  lake::Routine frame("GETDAYMON", call);
  if (count < 1) {
    return;  // no label made: day and month stay as they were
  }
  std::int32_t label_day = 0;
  std::int32_t label_month = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    DateLabel& label = labels(i);
    label = {' ', ' ', '/', ' ', ' '};
    label_day = day + i - 1;
    label_month = month;
    // One month step only: a group never spans more than two months.
    if (label_day > kDaysIn(label_month)) {
      label_day -= kDaysIn(label_month);
      label_month += 1;
    }
    if (label_month == 13) {
      label_month = 1;
    }
    lake::write_text(std::span<char>(label.data(), 2), kI2, {label_month});
    lake::write_text(std::span<char>(label.data() + 3, 2), kI2, {label_day});
    if (label_day < 10) {
      label[3] = '0';
    }
  }
  label_day += 1;
  if (label_day > kDaysIn(label_month)) {
    label_day -= kDaysIn(label_month);
    label_month += 1;
  }
  if (label_month == 13) {
    label_month = 1;
  }
  day = label_day;
  month = label_month;
}

}  // namespace gridpull

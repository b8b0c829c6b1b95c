// The profile file: its header record, and the day pass that decodes the day
// records into the day table and hands every completed month to WRITE_IT.
#include <cmath>

#include "common/calendar.h"
#include "common/fatal.h"
#include "common/layout_io.h"
#include "common/record_file.h"
#include "depthnorm/routines.h"

namespace depthnorm {

void INITIALIT(DayTable& table, std::source_location call) {
  lake::Routine frame("INITIALIT", call);
  for (std::int32_t depth = 1; depth <= kMaxDepths; ++depth) {
    for (std::int32_t day = 1; day <= 12; ++day) {
      table(depth, day) = 0.0f;
    }
  }
}

void read_header_record(HeaderRecord& header) {
  // Bytes 0-110; the unused ones are read too, so the record's column is theirs.
  std::uint8_t unused_2_5[4], unused_10_28[19], unused_69, unused_90;
  char unused_91_110[20];
  lake::read_record(kProfileUnit, 1,
                    {header.record_length, lake::RecordTarget(unused_2_5, sizeof unused_2_5), header.depth_count,
                     header.day_record_count, lake::RecordTarget(unused_10_28, sizeof unused_10_28),
                     std::span<char>(header.title), unused_69, std::span<char>(header.subtitle), unused_90,
                     std::span<char>(unused_91_110)});
}

void day_pass(DayTable& table, StoredValues& stored, const HeaderRecord& header, std::int32_t first_month,
              std::int32_t last_month) {
  const std::int32_t depth_count = header.depth_count;
  const std::int32_t last_depth = depth_count - 1;
  // The files begin with January; until a month byte names a month the count
  // runs as for the longest month, so the day index stays within the table.
  std::int32_t month_length = 31;
  std::int32_t day_index = 0;
  std::uint8_t unused_0, unused_2_5[4];
  std::int8_t month = 0;
  float scale = 0.0f, offset = 0.0f;
  // The values the buffer holds; a depth count beyond it is the subscript
  // error, once the buffer is full.
  const std::int32_t values_read = depth_count > kMaxDepths ? kMaxDepths : depth_count;

  INITIALIT(table);
  for (std::int32_t record = 2; record <= header.day_record_count + 1; ++record) {
    ++day_index;
    if (depth_count >= 1) {
      lake::read_record(kProfileUnit, record,
                        {unused_0, month, lake::RecordTarget(unused_2_5, sizeof unused_2_5), scale, offset,
                         lake::RecordTarget(stored.data(), 2 * static_cast<std::size_t>(values_read))});
      if (depth_count > kMaxDepths) {
        lake::fatal(lake::ErrorKind::Subscript);
      }
    } else {
      lake::read_record(kProfileUnit, record,
                        {unused_0, month, lake::RecordTarget(unused_2_5, sizeof unused_2_5), scale, offset});
    }

    if (month >= 1 && month <= 12) {
      month_length = lake::kMonthLengths[static_cast<std::size_t>(month - 1)];
    }

    // With a finite offset and a finite scale other than 0, no 16-bit value
    // can fault before its rounding to 32 bits: those checks are made once.
    const bool checked = !std::isfinite(offset) || !std::isfinite(scale) || scale == 0.0f;
    for (std::int32_t depth = 1; depth <= depth_count; ++depth) {
      const lake::xreal value = checked ? lake::checked_div(lake::checked_sub(stored(depth), offset), scale)
                                        : (static_cast<lake::xreal>(stored(depth)) - offset) / scale;
      table(depth, day_index) = lake::to_real32(value);
    }

    if (day_index >= month_length) {
      if (first_month <= month && month <= last_month) {
        WRITE_IT(table, last_depth, month, month_length);
      }
      INITIALIT(table);
      day_index = 0;
    }
  }
}

}  // namespace depthnorm

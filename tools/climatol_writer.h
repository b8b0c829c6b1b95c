// Writes a profile file (CLIMATOL.xxx) from its fields: the header record
// (record 1) and one day record per day (records 2 on).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/record_builder.h"

namespace lakefile {

struct DayRecord {
  std::int8_t month = 1;             // byte 1
  float scale = 100.0f;              // bytes 6-9
  float offset = 0.0f;               // bytes 10-13
  std::vector<std::int16_t> stored;  // from byte 14, metre 0 first
};

struct Climatol {
  std::int16_t depth_count = 0;                    // bytes 6-7
  std::optional<std::int16_t> day_record_count;    // bytes 8-9; unset: days.size()
  std::string title;                               // bytes 29-68, blank-padded
  std::string subtitle;                            // bytes 70-89, blank-padded
  std::vector<DayRecord> days;                     // days[k] is record k + 2
  // 0: the smallest length that holds every field, but at least 256, so that
  // even a file of one record survives the first step of its opening.
  std::int16_t record_length = 0;
  std::size_t records = 0;                         // 0: 1 + days.size()
  std::uint8_t filler = 0;                         // every byte no field covers
};

inline std::size_t climatol_record_length(const Climatol& c) {
  if (c.record_length != 0) return static_cast<std::uint16_t>(c.record_length);
  std::size_t values = c.depth_count > 0 ? static_cast<std::size_t>(c.depth_count) : 0;
  for (const DayRecord& d : c.days) values = std::max(values, d.stored.size());
  return std::max<std::size_t>(256, 14 + 2 * values);
}

inline std::string build_climatol(const Climatol& c) {
  const std::size_t R = climatol_record_length(c);
  const std::size_t records = c.records ? c.records : 1 + c.days.size();
  RecordFileBuilder f(R, std::max<std::size_t>(records, 1));
  std::fill(f.bytes().begin(), f.bytes().end(), static_cast<char>(c.filler));

  // A field that does not fit in its record is left out, never spilled
  // into the next one.
  auto fits = [R](std::size_t off, std::size_t size) { return off + size <= R; };
  if (fits(0, 2)) f.put_i16(1, 0, static_cast<std::int16_t>(R));
  if (fits(6, 2)) f.put_i16(1, 6, c.depth_count);
  if (fits(8, 2)) f.put_i16(1, 8, c.day_record_count.value_or(static_cast<std::int16_t>(c.days.size())));
  if (fits(29, 40)) f.put_text(1, 29, c.title, 40);
  if (fits(70, 20)) f.put_text(1, 70, c.subtitle, 20);
  for (std::size_t k = 0; k < c.days.size() && k + 2 <= records; ++k) {
    const std::size_t n = k + 2;
    const DayRecord& d = c.days[k];
    if (fits(1, 1)) f.put_i8(n, 1, d.month);
    if (fits(6, 4)) f.put_f32(n, 6, d.scale);
    if (fits(10, 4)) f.put_f32(n, 10, d.offset);
    for (std::size_t v = 0; v < d.stored.size() && fits(14 + 2 * v, 2); ++v) f.put_i16(n, 14 + 2 * v, d.stored[v]);
  }
  std::string bytes = f.bytes();
  bytes.resize(records * R);
  return bytes;
}

// The 365 days of the calendar's year, each with its month byte; stored(day
// of year, metre) gives the values of depth_count metres.
inline std::vector<DayRecord> calendar_year(std::int16_t depth_count, float scale, float offset,
                                            const std::function<std::int16_t(int, int)>& stored) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<DayRecord> days;
  days.reserve(365);
  int day_of_year = 0;
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= kLengths[m - 1]; ++d) {
      ++day_of_year;
      DayRecord r;
      r.month = static_cast<std::int8_t>(m);
      r.scale = scale;
      r.offset = offset;
      for (int metre = 0; metre < depth_count; ++metre) r.stored.push_back(stored(day_of_year, metre));
      days.push_back(std::move(r));
    }
  }
  return days;
}

}  // namespace lakefile

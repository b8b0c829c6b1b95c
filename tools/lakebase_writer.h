// Writes a lake data base (LAKEBASE.xxx) from its fields: base header, pixel
// index table (records 2-3), bathymetry records (4-5), daily image records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/record_builder.h"

namespace lakefile {

struct RecordHead {
  float mean = 0, std_dev = 0, minimum = 0, maximum = 0;
  float code_scale = 1, code_offset = 0;
};

struct DailyImage {
  RecordHead head;
  std::vector<std::uint8_t> codes;  // byte code j at byte 47 + j; at most R - 48 used
};

struct LakeBase {
  std::int16_t record_length = 256;
  std::int16_t point_count = 0;
  std::int16_t image_rows = 0, image_columns = 0;
  std::int16_t start_row = 0, start_column = 0, end_row = 0, end_column = 0;
  std::string title;                 // 30 characters, blank-padded
  std::vector<std::int16_t> pixel_index;  // entry i: gridpoint i
  std::vector<std::int16_t> depths;
  RecordHead bathymetry;
  std::vector<DailyImage> days;      // days[d-1] is day of year d, record d + 5
  std::size_t records = 0;           // records in the file; 0: 5 + days.size()
};

inline void put_head(RecordFileBuilder& f, std::size_t n, const RecordHead& h) {
  f.put_f32(n, 8, h.mean);
  f.put_f32(n, 12, h.std_dev);
  f.put_f32(n, 16, h.minimum);
  f.put_f32(n, 20, h.maximum);
  f.put_f32(n, 24, h.code_scale);
  f.put_f32(n, 28, h.code_offset);
}

inline std::string build_lakebase(const LakeBase& b) {
  const std::size_t R = static_cast<std::uint16_t>(b.record_length);
  const std::size_t records = b.records ? b.records : 5 + b.days.size();
  RecordFileBuilder f(R, records);
  std::string& bytes = f.bytes();
  auto put16_clipped = [&](std::size_t at, std::int16_t v) {  // never past the file's records
    if (at < bytes.size()) bytes[at] = static_cast<char>(v & 0xff);
    if (at + 1 < bytes.size()) bytes[at + 1] = static_cast<char>((v >> 8) & 0xff);
  };
  auto put_in_record1 = [&](std::size_t off, const void* p, std::size_t n) {
    for (std::size_t i = 0; i < n && off + i < R && off + i < bytes.size(); ++i)
      bytes[off + i] = static_cast<const char*>(p)[i];
  };
  const std::int16_t h16[8] = {b.record_length, b.point_count, b.image_rows, b.image_columns,
                               0, 0, 0, 0};
  put_in_record1(0, h16, 16);
  const std::int16_t g16[4] = {b.start_row, b.start_column, b.end_row, b.end_column};
  put_in_record1(16, g16, 8);
  std::string title = b.title.substr(0, 30);
  title.resize(30, ' ');
  put_in_record1(86, title.data(), 30);

  // Pixel index table: R bytes of record 2, then record 3.
  for (std::size_t i = 0; i < b.pixel_index.size(); ++i) put16_clipped(R + 2 * i, b.pixel_index[i]);
  // Depth table: from byte 48 of record 4, R - 48 bytes there, then record 5.
  if (records >= 4 && R >= 48) {
    put_head(f, 4, b.bathymetry);
    // The table runs on from the end of record 4 into record 5 byte by byte.
    for (std::size_t i = 0; i < b.depths.size(); ++i) put16_clipped(3 * R + 48 + 2 * i, b.depths[i]);
  }
  for (std::size_t d = 0; d < b.days.size() && 5 + d + 1 <= records; ++d) {
    const std::size_t n = 6 + d;
    put_head(f, n, b.days[d].head);
    const std::size_t count = std::min(b.days[d].codes.size(), R > 48 ? R - 48 : 0);
    if (count) f.put_raw(n, 48, b.days[d].codes.data(), count);
  }
  bytes.resize(records * R);
  return bytes;
}

}  // namespace lakefile

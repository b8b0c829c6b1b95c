// The lake data bases of the tests and the fuzz seeds, made from the few
// things they differ in. The result is a LakeBase, which a test may still
// change before build_lakebase writes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "tools/lakebase_writer.h"

namespace lakefile {

// The header's image size and orbit frame.
struct ImageFrame {
  std::int16_t rows = 0, columns = 0;
  std::int16_t start_row = 0, start_column = 0, end_row = 0, end_column = 0;
};

// Byte code j (from 1) of day d's image: per_day * d + per_row * j + offset,
// modulo 256. A pattern that moves with both shows a misplaced day or row.
struct CodePattern {
  int per_day = 0, per_row = 0, offset = 0;

  std::uint8_t at(int day, int row) const {
    // The conversion to an unsigned type is the modulo.
    return static_cast<std::uint8_t>(per_day * day + per_row * row + offset);
  }
};

// Every member has an initializer, so that g++ -Wextra lets a designated
// initializer leave any of them out.
struct LakeBaseOptions {
  std::int16_t points = 0;
  std::int16_t record_length = 0;  // 0: 48 + points, one code for each gridpoint
  ImageFrame frame{};
  std::string title{};
  // Gridpoint i's (from 1) pixel index and depth; an empty one leaves its
  // table all zero.
  std::function<std::int16_t(int)> pixel = [](int i) { return static_cast<std::int16_t>(i); };
  std::function<std::int16_t(int)> depth{};
  RecordHead bathymetry{};
  int days = 365;  // daily images of days 1 to days, the file's last records
  std::function<RecordHead(int)> head = [](int) { return RecordHead{5.0f, 1.0f, 0.5f, 9.5f, 10.0f, 5.0f}; };
  CodePattern codes{};  // every byte of an image record after its head holds one
};

inline LakeBase make_lakebase(const LakeBaseOptions& o) {
  LakeBase b;
  b.record_length = o.record_length != 0 ? o.record_length : static_cast<std::int16_t>(48 + o.points);
  b.point_count = o.points;
  b.image_rows = o.frame.rows;
  b.image_columns = o.frame.columns;
  b.start_row = o.frame.start_row;
  b.start_column = o.frame.start_column;
  b.end_row = o.frame.end_row;
  b.end_column = o.frame.end_column;
  b.title = o.title;
  for (int i = 1; i <= o.points; ++i) {
    if (o.pixel) b.pixel_index.push_back(o.pixel(i));
    if (o.depth) b.depths.push_back(o.depth(i));
  }
  b.bathymetry = o.bathymetry;
  const int codes = b.record_length > 48 ? b.record_length - 48 : 0;
  b.days.reserve(static_cast<std::size_t>(o.days > 0 ? o.days : 0));
  for (int d = 1; d <= o.days; ++d) {
    DailyImage im;
    im.head = o.head(d);
    im.codes.reserve(static_cast<std::size_t>(codes));
    for (int j = 1; j <= codes; ++j) im.codes.push_back(o.codes.at(d, j));
    b.days.push_back(std::move(im));
  }
  return b;
}

}  // namespace lakefile

// Record files: fixed-length records by record number, read field by field
// into the caller's storage. The record length is the file's own.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "common/fatal.h"

namespace lake {

static_assert(std::endian::native == std::endian::little,
              "record fields are copied as they stand, which needs a little-endian machine");

// One destination of a record read: bytes of the caller's storage, copied
// as they stand (little-endian on disk and here).
struct RecordTarget {
  void* dst;
  std::size_t size;
  RecordTarget(std::uint8_t& v) : dst(&v), size(1) {}
  RecordTarget(std::int8_t& v) : dst(&v), size(1) {}
  RecordTarget(std::int16_t& v) : dst(&v), size(2) {}
  RecordTarget(std::int32_t& v) : dst(&v), size(4) {}
  RecordTarget(float& v) : dst(&v), size(4) {}
  RecordTarget(std::span<char> t) : dst(t.data()), size(t.size()) {}
  RecordTarget(std::span<std::uint8_t> b) : dst(b.data()), size(b.size()) {}
  RecordTarget(void* p, std::size_t n) : dst(p), size(n) {}
};

void open_record_file(int unit, std::string_view name, std::int32_t record_length,
                      std::source_location here = std::source_location::current());
// Opens with 256-byte records, reads the stored record length, reopens with it.
std::int16_t open_record_file_two_step(int unit, std::string_view name,
                                       std::source_location here = std::source_location::current());
void read_record(int unit, std::int32_t record, std::span<const RecordTarget> fields,
                 std::source_location here = std::source_location::current());
inline void read_record(int unit, std::int32_t record, std::initializer_list<RecordTarget> fields,
                        std::source_location here = std::source_location::current()) {
  read_record(unit, record, std::span<const RecordTarget>(fields.begin(), fields.size()), here);
}

}  // namespace lake

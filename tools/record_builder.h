// Builds record files field by field (little-endian), for tests, the sample
// data and the benchmark data. Records are numbered from 1.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lakefile {

class RecordFileBuilder {
 public:
  explicit RecordFileBuilder(std::size_t record_length, std::size_t records = 0)
      : length_(record_length) {
    bytes_.assign(record_length * records, '\0');
  }

  std::size_t record_length() const { return length_; }
  std::size_t records() const { return length_ ? bytes_.size() / length_ : 0; }

  // Offsets are counted from 0 within record n; the file grows as needed.
  void put_u8(std::size_t n, std::size_t off, std::uint8_t v) { put(n, off, &v, 1); }
  void put_i8(std::size_t n, std::size_t off, std::int8_t v) { put(n, off, &v, 1); }
  void put_i16(std::size_t n, std::size_t off, std::int16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 8) & 0xff)};
    put(n, off, b, 2);
  }
  void put_f32(std::size_t n, std::size_t off, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    put(n, off, b, 4);
  }
  // Text blank-padded (or cut) to width.
  void put_text(std::size_t n, std::size_t off, std::string_view text, std::size_t width) {
    std::string t(text.substr(0, width));
    t.resize(width, ' ');
    put(n, off, t.data(), width);
  }
  void put_raw(std::size_t n, std::size_t off, const void* p, std::size_t size) { put(n, off, p, size); }

  // Bytes of the whole file; a raw byte offset (for tables that run across records).
  std::string& bytes() { return bytes_; }
  const std::string& bytes() const { return bytes_; }
  void put_i16_at(std::size_t file_offset, std::int16_t v) {
    grow(file_offset + 2);
    bytes_[file_offset] = static_cast<char>(v & 0xff);
    bytes_[file_offset + 1] = static_cast<char>((v >> 8) & 0xff);
  }

 private:
  void grow(std::size_t size) {
    if (bytes_.size() < size) {
      // Whole records only.
      const std::size_t recs = (size + length_ - 1) / length_;
      bytes_.resize(recs * length_, '\0');
    }
  }
  void put(std::size_t n, std::size_t off, const void* p, std::size_t size) {
    const std::size_t at = (n - 1) * length_ + off;
    grow(at + size);
    std::memcpy(&bytes_[at], p, size);
  }

  std::size_t length_;
  std::string bytes_;
};

}  // namespace lakefile

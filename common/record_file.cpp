// Record files: fixed-length records by record number, read field by field.
#include <cstring>

#include "common/record_file.h"

#include "common/file_name.h"
#include "common/units.h"

namespace lake {

using detail::Unit;

namespace {

// read_record fetches a record in one piece into the unit's block, so a higher limit needs a block
// at least that large.
constexpr std::int32_t kMaxRecordLength = 32767;
constexpr std::int32_t kFirstStepLength = 256;

}  // namespace

// The unit is checked before the disk is touched. Until enter_unit records the descriptor, this
// function owns it, so each failure after the open closes it before the fatal report.
void open_record_file(int unit, std::string_view given, std::int32_t record_length, std::source_location here) {
  const std::string_view name = file_name_of(given);
  Unit* const u = &detail::entry_to_open(unit, name, here);

  platform::OpenFile file;
  switch (platform::open_existing(name, file)) {
    case platform::OpenStatus::Ok:
      break;
    case platform::OpenStatus::Missing:
      detail::fatal_with(ErrorKind::FileMissing, detail::report_of_name(name, unit, file.cause), here);
    case platform::OpenStatus::Access:
      detail::fatal_with(ErrorKind::FileAccess, detail::report_of_name(name, unit, file.cause), here);
    case platform::OpenStatus::TooMany:
      fatal(ErrorKind::TooManyFiles, here);
  }
  // Tested only after the open, so a missing file is reported as missing even when the length is
  // bad too.
  if (record_length <= 0 || record_length > kMaxRecordLength) {
    platform::close_file(file.fd);
    detail::fatal_with(record_length <= 0 ? ErrorKind::RecordLengthLow : ErrorKind::RecordLengthHigh,
                       detail::report_of_name(name, unit), here);
  }
  const std::int64_t size = platform::file_size(file.fd);
  if (size < 0) {
    platform::close_file(file.fd);
    detail::fatal_with(ErrorKind::FileAccess, detail::report_of_name(name, unit), here);
  }
  detail::enter_unit(*u, unit, detail::UnitKind::Record, name, file);
  u->record_length = record_length;
  // The division drops an incomplete last record: 1000 bytes in records of 256 give 3, and asking
  // for record 4 is EndOfFile.
  u->record_count = size / record_length;  // fixed while open: the reader never writes
}

// The length is the first two bytes of the file. A file under 256 bytes has no whole record at the
// first step and ends in EndOfFile; a stored length of zero or less is refused by the second open.
std::int16_t open_record_file_two_step(int unit, std::string_view name, std::source_location here) {
  open_record_file(unit, name, kFirstStepLength, here);
  std::int16_t stored = 0;
  read_record(unit, 1, {stored}, here);
  close_unit(unit, Disposition::Keep, here);
  open_record_file(unit, name, std::int32_t{stored}, here);
  return stored;
}

void read_record(int unit, std::int32_t record, std::span<const RecordTarget> fields, std::source_location here) {
  Unit* u = detail::find_unit(unit);
  using detail::RecordPart;
  if (u == nullptr || u->kind != detail::UnitKind::Record) {
    const detail::UnitReport report =
        u != nullptr ? detail::report_of(*u, RecordPart::Omitted) : detail::report_of_name({}, unit);
    detail::fatal_with(ErrorKind::ReadFailed, report, here);
  }
  if (record <= 0) detail::fatal_with(ErrorKind::RecordNumber, detail::report_of(*u, RecordPart::Omitted), here);
  // Checked before any field: the report keeps the last record found.
  if (record > u->record_count) {
    detail::fatal_with(ErrorKind::EndOfFile, detail::report_of(*u, RecordPart::Shown), here);
  }
  u->record = record;
  u->column = 0;

  const auto length = static_cast<std::size_t>(u->record_length);
  std::size_t wanted = 0;
  for (const RecordTarget& f : fields) {
    wanted += f.size;
    if (wanted >= length) {
      wanted = length;
      break;
    }
  }
  if (wanted > 0) {
    // Widened before multiplying: record 70000 of 32767 bytes starts beyond what 32 bits hold.
    // Records count from 1, so record 3 of 256 bytes starts at 512.
    const std::int64_t at = std::int64_t{record - 1} * u->record_length;
    const platform::ReadResult got = platform::read_at(u->fd.load(), u->block.data(), wanted, at);
    if (got.failed() || got.bytes != static_cast<long>(wanted)) {
      // A file cut while it was read ends early; anything else the system says.
      u->cause = got.failed() ? got.cause : Cause::Shortened;
      detail::fatal_with(ErrorKind::ReadFailed, detail::report_of(*u, RecordPart::Shown), here);
    }
  }
  std::size_t pos = 0;
  for (const RecordTarget& f : fields) {
    // With a 10-byte record and fields of 8, 4 and 2 bytes, the second takes 2 bytes and 2 blanks,
    // the third only blanks. Testing pos first keeps the unsigned wanted - pos from wrapping.
    const std::size_t from_record = pos < wanted ? std::min(f.size, wanted - pos) : 0;
    auto* dst = static_cast<unsigned char*>(f.dst);
    if (from_record > 0) std::memcpy(dst, u->block.data() + pos, from_record);
    // Past the end of the record: blanks, and the next record is never touched.
    if (from_record < f.size) std::memset(dst + from_record, ' ', f.size - from_record);
    pos += f.size;
    // Counts the whole field, blanks included, so the column can pass the record length.
    u->column += static_cast<std::int64_t>(f.size);
  }
}

}  // namespace lake

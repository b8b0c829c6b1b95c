// What can end a run by error: the error kinds, each with its message, and
// what the system reported about a failed file operation, in words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lake {

// Every kind of fatal error, each with its own message.
enum class ErrorKind : std::uint8_t {
  FileMissing = 1,   // file (or its directory) does not exist
  FileAccess,        // refused even for reading
  TooManyFiles,
  RecordLengthLow,   // record length 0 or less
  RecordLengthHigh,  // record length above 32767
  NameTooLong,       // file name longer than 51 characters
  FileExists,        // creation of an output file whose name exists
  CannotCreate,
  CannotDelete,
  CannotClose,
  EndOfFile,
  ReadFailed,
  WriteFailed,
  BadField,          // a character an integer or real field does not take
  RecordNumber,      // record number not positive
  NoMemory,
  Subscript,
  IntDivZero,
  FpInvalid,
  FpDivZero,
  FpOverflow,
  LogDomain,
  TanDomain,
  NonFinite,         // a real without a finite value edited by I or F
  InternalFault,     // a check of the program's own failed: a fault of the build, not of the data
};

std::string_view message_of(ErrorKind kind);

// What the system reported when a file operation failed.
enum class Cause : std::uint8_t {
  None,
  Folder,        // the name is a folder
  NotAFile,      // a device, a pipe or a socket
  Denied,
  ReadOnlyFile,  // no write permission for the owner
  ReadOnlyFs,
  NoSpace,
  Quota,
  TooLarge,
  BrokenPipe,
  InputOutput,
  LinkLoop,      // a loop of symbolic links
  Gone,          // the file or its folder went away during the run
  BadStream,     // a standard stream closed or open the wrong way
  DanglingLink,  // a symbolic link to nothing
  Shortened,     // a file cut while it was read
  Other,
};

// The report's message: the kind's, and what the system reported when it said why.
struct Message {
  std::array<char, 128> chars{};
  std::size_t size = 0;
  std::string_view view() const { return {chars.data(), size}; }
};
Message message_with(ErrorKind kind, Cause cause);
// The kind's message, then what the failed check said.
Message message_with(ErrorKind kind, std::string_view detail);

}  // namespace lake

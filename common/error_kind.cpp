/*
 * Puts an error kind, and whatever is known of its reason, into the single message of a fatal
 * report. Both message_with overloads meet in the one that takes text: a cause is first turned
 * into words, then the kind's message, a colon and the detail are copied into the fixed array of a
 * Message. Nothing here allocates, and the two lookup functions return views of string literals,
 * which stay valid for the whole run.
 */
#include "common/error_kind.h"

namespace lake {

std::string_view message_of(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::FileMissing: return "File not found";
    case ErrorKind::FileAccess: return "File cannot be opened";
    case ErrorKind::TooManyFiles: return "Too many open files";
    case ErrorKind::RecordLengthLow: return "Record length zero or negative";
    case ErrorKind::RecordLengthHigh: return "Record length above 32767";
    case ErrorKind::NameTooLong: return "File name longer than 51 characters";
    case ErrorKind::FileExists: return "File already exists";
    case ErrorKind::CannotCreate: return "File cannot be created";
    case ErrorKind::CannotDelete: return "File cannot be deleted";
    case ErrorKind::CannotClose: return "File cannot be closed";
    case ErrorKind::EndOfFile: return "End of file encountered";
    case ErrorKind::ReadFailed: return "Read error";
    case ErrorKind::WriteFailed: return "Write error";
    case ErrorKind::BadField: return "Invalid character in numeric field";
    case ErrorKind::RecordNumber: return "Record number zero or negative";
    case ErrorKind::NoMemory: return "Not enough memory";
    case ErrorKind::Subscript: return "Subscript out of range";
    case ErrorKind::IntDivZero: return "Integer division by zero";
    case ErrorKind::FpInvalid: return "Floating-point invalid operation";
    case ErrorKind::FpDivZero: return "Floating-point division by zero";
    case ErrorKind::FpOverflow: return "Floating-point overflow";
    case ErrorKind::LogDomain: return "Logarithm of zero or a negative number";
    case ErrorKind::TanDomain: return "Tangent argument out of range";
    case ErrorKind::NonFinite: return "Real value not finite in I or F field";
    case ErrorKind::InternalFault: return "Internal fault";
  }
  // Reached only by a value outside the enumeration. The empty text makes make_report print the
  // number instead: a kind of 40 would read "Run-time error 40".
  return {};
}

namespace {

// Nothing when the system said nothing that helps.
std::string_view cause_text(Cause cause) {
  switch (cause) {
    case Cause::None: return {};
    case Cause::Folder: return "it is a folder, not a file";
    case Cause::NotAFile: return "it is a device or a pipe, not a file";
    case Cause::Denied: return "permission denied";
    case Cause::ReadOnlyFile: return "the file is read-only";
    case Cause::ReadOnlyFs: return "read-only file system";
    case Cause::NoSpace: return "no space left on device";
    case Cause::Quota: return "disk quota exceeded";
    case Cause::TooLarge: return "file too large";
    case Cause::BrokenPipe: return "the screen was closed (broken pipe)";
    case Cause::InputOutput: return "input/output error";
    case Cause::LinkLoop: return "it is a loop of symbolic links";
    case Cause::Gone: return "the file or its folder is gone";
    case Cause::BadStream: return "the stream is closed or open the wrong way";
    case Cause::DanglingLink: return "it is a symbolic link to nothing";
    case Cause::Shortened: return "the file got shorter while it was read";
    // Like None, this leaves the kind's message to stand alone, without a colon.
    case Cause::Other: return {};
  }
  return {};
}

// Copies what still fits and drops the rest: with 120 of the 128 characters used, a text of 20
// adds its first 8. Since size never passes the array's length, the subtraction cannot wrap
// around.
void add(Message& m, std::string_view t) {
  const std::size_t n = t.size() < m.chars.size() - m.size ? t.size() : m.chars.size() - m.size;
  t.copy(m.chars.data() + m.size, n);
  m.size += n;
}

}  // namespace

// cause_text returns a string_view, which selects the other overload, so this does not call
// itself.
Message message_with(ErrorKind kind, Cause cause) { return message_with(kind, cause_text(cause)); }

Message message_with(ErrorKind kind, std::string_view detail) {
  Message m;
  add(m, message_of(kind));
  // An empty kind message has to stay empty even when there is a detail, because make_report takes
  // emptiness as the sign to print the kind's number.
  if (!detail.empty() && m.size > 0) {
    add(m, ": ");
    add(m, detail);
  }
  return m;
}

}  // namespace lake

// Linux in place of MS-DOS: file names matched without regard to case, the
// read-only attribute taken from the owner's write permission, the turn of
// runs in one folder, and the run's floating-point and signal set-up.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lake::platform {

inline constexpr std::size_t kMaxName = 51;

// A name as the file system takes it (NUL-terminated), at most kMaxName characters.
struct Path {
  std::array<char, kMaxName + 1> chars{};
  std::size_t size = 0;
  const char* c_str() const { return chars.data(); }
  std::string_view view() const { return {chars.data(), size}; }
  void assign(std::string_view name);
};

enum class OpenStatus : std::uint8_t { Ok, Missing, Access, TooMany };
enum class CreateStatus : std::uint8_t { Ok, Exists, TooMany, Failed };

// What the system reported when a file operation failed; the fatal-error
// report words it.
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
Cause cause_of(int error);

struct OpenFile {
  int fd = -1;
  Path path;  // the name found on disk
  Cause cause = Cause::None;  // why the open or creation failed
};

// An existing regular file, for reading and writing or, when refused, for
// reading only. A name with "/" is never looked up: Missing.
OpenStatus open_existing(std::string_view name, OpenFile& file);
// A new file, exclusively, with the name as given, read and write for its
// owner whatever the umask (on MS-DOS a new file is never read-only).
// A name with "/": Failed.
CreateStatus create_new(std::string_view name, OpenFile& file);

// MS-DOS's read-only attribute: no write permission for the owner.
bool is_read_only(int fd);
// Cause::None when the file is gone.
Cause remove_file(const Path& path);
bool close_file(int fd);
std::int64_t file_size(int fd);  // -1 when unknown
// Cuts the file at `size` and puts the write position there.
bool cut_file(int fd, std::int64_t size);
std::int64_t write_position(int fd);  // -1 when unknown

// Writes every byte: Cause::None, else why the rest was not taken (a full
// disk, a closed pipe).
Cause write_all(int fd, const void* data, std::size_t size);
// From the interrupt handler: only what the stream takes at once, so a
// screen that nobody reads cannot hold the end of the run.
void write_if_ready(int fd, const void* data, std::size_t size);
// -1 on failure (errno tells why), 0 at the end of the data.
long read_at(int fd, void* data, std::size_t size, std::int64_t offset);
long read_some(int fd, void* data, std::size_t size);

// Extended precision (64-bit significand), rounding to nearest.
void set_extended_precision();

// Runs in one folder take turns: an exclusive lock on the current folder,
// held until release_folder or the end of the process. Waits while another
// run holds it; `waiting` is called once when the wait lasts. A folder that
// cannot be locked (a folder its user may not read, a file system without
// locks) is used without: false.
bool lock_folder(void (*waiting)());
void release_folder();

// Run start: a full disk and a closed pipe become failing writes rather than
// signals; with a handler, the interrupt key (SIGINT) and the other requests
// to stop (SIGTERM, SIGHUP, SIGQUIT) go to it, but for those the process was
// started with ignored (nohup, a background job), which stay ignored. Taking
// them again changes nothing; give_back_signals undoes it.
void take_signals(void (*interrupt)(int));
void give_back_signals();

}  // namespace lake::platform

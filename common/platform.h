// The system calls, and only they: Linux in place of MS-DOS. File names
// matched without regard to case, the read-only attribute taken from the
// owner's write permission, a lock on the current folder, and the run's
// floating-point and signal set-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/error_kind.h"
#include "common/limits.h"

namespace lake::platform {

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

struct OpenFile {
  int fd = -1;
  Path path;  // the name found on disk
  Cause cause = Cause::None;  // why the open or creation failed
};

// An existing regular file, for reading only. A name with "/" is never looked up:
// Missing; a name that is a symbolic link to nothing is Missing with that cause.
OpenStatus open_existing(std::string_view name, OpenFile& file);
// A new file, exclusively, with the name as given, read and write for its
// owner whatever the umask (on MS-DOS a new file is never read-only).
// A name with "/": Failed. When the name exists, the cause says what it is
// when it is not a regular file.
CreateStatus create_new(std::string_view name, OpenFile& file);

// MS-DOS's read-only attribute: no write permission for the owner.
bool is_read_only(int fd);
// Cause::None when the file is deleted.
Cause remove_file(const Path& path);
// Cause::None when closed.
Cause close_file(int fd);
std::int64_t file_size(int fd);  // -1 when unknown
// Cuts the file at `size` and puts the write position there.
bool cut_file(int fd, std::int64_t size);
std::int64_t write_position(int fd);  // -1 when unknown

// Writes every byte: Cause::None, else why the rest was not taken (a full
// disk, a closed pipe); `taken` is how many the file took either way.
Cause write_all(int fd, const void* data, std::size_t size, std::size_t& taken);
inline Cause write_all(int fd, const void* data, std::size_t size) {
  std::size_t taken = 0;
  return write_all(fd, data, size, taken);
}
// From the stop handler: only what the stream takes at once, so a screen
// that nobody reads cannot hold the end of the run.
void write_if_ready(int fd, const void* data, std::size_t size);
// What a read gave: its bytes (0 at the end of the data), or why it failed.
struct ReadResult {
  long bytes = 0;
  Cause cause = Cause::None;
  bool failed() const { return cause != Cause::None; }
};
// As many bytes as the file has up to `size`, from `offset` on.
ReadResult read_at(int fd, void* data, std::size_t size, std::int64_t offset);
// What the stream has now, at least a byte unless at its end.
ReadResult read_some(int fd, void* data, std::size_t size);

// Extended precision (64-bit significand), rounding to nearest.
void set_extended_precision();

// The current folder opened for a lock: -1 when it cannot be (a folder its
// user may write into but not read).
int open_current_folder();
enum class FolderLock : std::uint8_t { Taken, Held, Unlockable };
// An exclusive lock at once: Held while another process holds it;
// Unlockable on a file system without locks.
FolderLock try_lock_folder(int fd);
// Waits for the lock; false when it cannot be taken.
bool wait_for_folder_lock(int fd);
void pause_ms(int milliseconds);

// A full disk and a closed pipe become failing writes rather than signals.
void ignore_write_signals();
// The interrupt key (SIGINT) and the other requests to stop (SIGTERM,
// SIGHUP, SIGQUIT) go to `handler`, each masking them all while it runs, but
// for those the process was started with ignored (nohup, a background job),
// which stay ignored. Taking them again changes nothing.
void install_stop_handler(void (*handler)(int));
// Undoes both: for runs made inside a process that goes on after them. The
// programs keep their handlers to the exit.
void give_back_signals();
// Ends the process at once with `status`, nothing flushed: from the stop handler too.
[[noreturn]] void exit_now(int status);

}  // namespace lake::platform

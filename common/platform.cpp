#include "common/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <cstring>
#include <ctime>

#include "common/chars.h"

namespace lake::platform {

void Path::assign(std::string_view name) {
  size = name.size() < kMaxName ? name.size() : kMaxName;
  std::memcpy(chars.data(), name.data(), size);
  chars[size] = '\0';
}

namespace {

Cause cause_of(int error) {
  switch (error) {
    case EISDIR: return Cause::Folder;
    case ENXIO:
    case ENODEV: return Cause::NotAFile;
    case EACCES:
    case EPERM: return Cause::Denied;
    case EROFS: return Cause::ReadOnlyFs;
    case ENOSPC: return Cause::NoSpace;
    case EDQUOT: return Cause::Quota;
    case EFBIG: return Cause::TooLarge;
    case EPIPE: return Cause::BrokenPipe;
    case EIO: return Cause::InputOutput;
    case ELOOP: return Cause::LinkLoop;
    case ENOENT:
    case ENOTDIR: return Cause::Gone;
    case EBADF: return Cause::BadStream;
    default: return Cause::Other;
  }
}

}  // namespace

namespace {

bool has_slash(std::string_view name) { return name.find('/') != std::string_view::npos; }

bool same_without_case(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || upper_ascii(a[i]) != upper_ascii(b[i])) return false;
  }
  return b[i] == '\0';
}

// MS-DOS matches names without regard to case: the first such entry of the
// current directory in byte order, so the choice does not depend on readdir.
bool find_without_case(std::string_view name, Path& found) {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return false;
  bool any = false;
  while (const dirent* e = ::readdir(dir)) {
    if (!same_without_case(name, e->d_name)) continue;
    if (!any || std::strcmp(e->d_name, found.c_str()) < 0) {
      found.assign(std::string_view(e->d_name, name.size()));
      any = true;
    }
  }
  ::closedir(dir);
  return any;
}

OpenStatus refused(int error, Cause& cause) {
  if (error == ENOENT || error == ENOTDIR) return OpenStatus::Missing;
  if (error == EMFILE || error == ENFILE) return OpenStatus::TooMany;
  cause = cause_of(error);
  return OpenStatus::Access;
}

// Read only: closing it tells no watcher of a change, and a device or a pipe
// planted under the name is never opened for writing. O_NONBLOCK: a FIFO of
// the name must not hang the open; the check on the descriptor refuses it.
OpenStatus open_path(const Path& path, int& fd, Cause& cause) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return refused(errno, cause);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    cause = S_ISDIR(st.st_mode) ? Cause::Folder : Cause::NotAFile;
    ::close(fd);
    fd = -1;
    return OpenStatus::Access;
  }
  return OpenStatus::Ok;
}

}  // namespace

OpenStatus open_existing(std::string_view name, OpenFile& file) {
  file.fd = -1;
  if (has_slash(name) || name.size() > kMaxName) return OpenStatus::Missing;
  file.path.assign(name);
  file.cause = Cause::None;
  OpenStatus status = open_path(file.path, file.fd, file.cause);
  if (status == OpenStatus::Missing && !name.empty() && find_without_case(name, file.path)) {
    status = open_path(file.path, file.fd, file.cause);
  }
  struct stat st {};
  if (status == OpenStatus::Missing && ::lstat(file.path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    file.cause = Cause::DanglingLink;
  }
  return status;
}

CreateStatus create_new(std::string_view name, OpenFile& file) {
  file.fd = -1;
  if (has_slash(name) || name.size() > kMaxName) return CreateStatus::Failed;
  file.path.assign(name);
  file.cause = Cause::None;
  file.fd = ::open(file.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (file.fd >= 0) {
    // The umask decides the other bits; the owner can always write and read
    // it again, or the next run could neither delete nor replace it.
    struct stat st {};
    constexpr mode_t kOwner = S_IRUSR | S_IWUSR;
    if (::fstat(file.fd, &st) == 0 && (st.st_mode & kOwner) != kOwner) {
      ::fchmod(file.fd, (st.st_mode & 07777) | kOwner);
    }
    return CreateStatus::Ok;
  }
  const int error = errno;
  if (error == EEXIST) {
    // What stands in the way: the replacement opens only regular files.
    struct stat st {};
    if (::stat(file.path.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        file.cause = Cause::Folder;
      } else if (!S_ISREG(st.st_mode)) {
        file.cause = Cause::NotAFile;
      }
    } else if (errno == ENOENT && ::lstat(file.path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      file.cause = Cause::DanglingLink;
    } else if (errno == ELOOP) {
      file.cause = Cause::LinkLoop;
    }
    return CreateStatus::Exists;
  }
  if (error == EMFILE || error == ENFILE) return CreateStatus::TooMany;
  file.cause = cause_of(error);
  return CreateStatus::Failed;
}

bool is_read_only(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return true;
  return (st.st_mode & S_IWUSR) == 0;
}

Cause remove_file(const Path& path) { return ::unlink(path.c_str()) == 0 ? Cause::None : cause_of(errno); }

Cause close_file(int fd) {
  // Linux releases the descriptor even when close reports EINTR: no retry.
  return ::close(fd) == 0 || errno == EINTR ? Cause::None : cause_of(errno);
}

std::int64_t file_size(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

bool cut_file(int fd, std::int64_t size) {
  return ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::lseek(fd, static_cast<off_t>(size), SEEK_SET) >= 0;
}

std::int64_t write_position(int fd) { return ::lseek(fd, 0, SEEK_CUR); }

Cause write_all(int fd, const void* data, std::size_t size, std::size_t& taken) {
  const char* const p = static_cast<const char*>(data);
  taken = 0;
  // A file that took a part is asked for the rest: the next write says why
  // it cannot (a full disk, a file too large).
  while (taken < size) {
    const ssize_t n = ::write(fd, p + taken, size - taken);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return cause_of(errno);
    if (n == 0) return Cause::Other;
    taken += static_cast<std::size_t>(n);
  }
  return Cause::None;
}

void write_if_ready(int fd, const void* data, std::size_t size) {
  pollfd p{fd, POLLOUT, 0};
  if (::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0) {
    // Up to PIPE_BUF bytes go into a pipe at once or not at all.
    [[maybe_unused]] const ssize_t n = ::write(fd, data, size);
  }
}

ReadResult read_at(int fd, void* data, std::size_t size, std::int64_t offset) {
  char* p = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, p + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {-1, cause_of(errno)};
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {static_cast<long>(got), Cause::None};
}

ReadResult read_some(int fd, void* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {-1, cause_of(errno)};
    return {static_cast<long>(n), Cause::None};
  }
}

void set_extended_precision() {
  std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
  std::uint16_t cw = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  cw = static_cast<std::uint16_t>((cw & ~0x0F00u) | 0x0300u);  // precision 64 bits, round to nearest
  __asm__ __volatile__("fldcw %0" : : "m"(cw));
#endif
}

int open_current_folder() { return ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

FolderLock try_lock_folder(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock::Taken;
    if (errno != EINTR) break;
  }
  return errno == EWOULDBLOCK ? FolderLock::Held : FolderLock::Unlockable;
}

bool wait_for_folder_lock(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void pause_ms(int milliseconds) {
  const timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000L * 1000L};
  ::nanosleep(&pause, nullptr);
}

namespace {

// The interrupt key, and the other ways a Linux run is asked to stop.
constexpr std::array<int, 4> kStopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<struct sigaction, kStopSignals.size()> g_saved_stop;
struct sigaction g_saved_pipe, g_saved_xfsz;
bool g_took_stop = false;
bool g_took = false;

}  // namespace

void ignore_write_signals() {
  if (g_took) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &g_saved_pipe);
  sigaction(SIGXFSZ, &ignore, &g_saved_xfsz);
  g_took = true;
}

void install_stop_handler(void (*handler)(int)) {
  if (g_took_stop) return;
  struct sigaction on_stop {};
  on_stop.sa_handler = handler;
  // One end at a time: a second request waits while the first closes the files.
  sigemptyset(&on_stop.sa_mask);
  for (const int sig : kStopSignals) sigaddset(&on_stop.sa_mask, sig);
  // Blocked while they are taken: a stop between the look at a signal and
  // its handler comes once every handler is in place, never by the default.
  sigset_t before;
  sigprocmask(SIG_BLOCK, &on_stop.sa_mask, &before);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    sigaction(kStopSignals[i], nullptr, &g_saved_stop[i]);
    // Ignored by whoever started the run (nohup, a background job): left so.
    if (g_saved_stop[i].sa_handler == SIG_IGN) continue;
    sigaction(kStopSignals[i], &on_stop, nullptr);
  }
  g_took_stop = true;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void give_back_signals() {
  if (g_took_stop) {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) sigaction(kStopSignals[i], &g_saved_stop[i], nullptr);
  }
  if (g_took) {
    sigaction(SIGPIPE, &g_saved_pipe, nullptr);
    sigaction(SIGXFSZ, &g_saved_xfsz, nullptr);
  }
  g_took_stop = g_took = false;
}

void exit_now(int status) { ::_exit(status); }

}  // namespace lake::platform

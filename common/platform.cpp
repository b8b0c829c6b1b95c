#include "common/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <cstring>

namespace lake::platform {

void Path::assign(std::string_view name) {
  size = name.size() < kMaxName ? name.size() : kMaxName;
  std::memcpy(chars.data(), name.data(), size);
  chars[size] = '\0';
}

namespace {

bool has_slash(std::string_view name) { return name.find('/') != std::string_view::npos; }

char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_without_case(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || fold(a[i]) != fold(b[i])) return false;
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

OpenStatus open_path(const Path& path, int& fd) {
  // O_NONBLOCK: a FIFO of the name must not hang the open; it is refused below.
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  fd = ::open(path.c_str(), O_RDWR | kFlags);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    fd = ::open(path.c_str(), O_RDONLY | kFlags);
  }
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return OpenStatus::Missing;
    if (errno == EMFILE || errno == ENFILE) return OpenStatus::TooMany;
    return OpenStatus::Access;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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
  OpenStatus status = open_path(file.path, file.fd);
  if (status == OpenStatus::Missing && !name.empty() && find_without_case(name, file.path)) {
    status = open_path(file.path, file.fd);
  }
  return status;
}

CreateStatus create_new(std::string_view name, OpenFile& file) {
  file.fd = -1;
  if (has_slash(name) || name.size() > kMaxName) return CreateStatus::Failed;
  file.path.assign(name);
  file.fd = ::open(file.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (file.fd >= 0) return CreateStatus::Ok;
  if (errno == EEXIST) return CreateStatus::Exists;
  if (errno == EMFILE || errno == ENFILE) return CreateStatus::TooMany;
  return CreateStatus::Failed;
}

bool is_read_only(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return true;
  return (st.st_mode & S_IWUSR) == 0;
}

bool remove_file(const Path& path) { return ::unlink(path.c_str()) == 0; }

bool close_file(int fd) {
  // Linux releases the descriptor even when close reports EINTR: no retry.
  return ::close(fd) == 0 || errno == EINTR;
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

bool write_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A regular file takes fewer bytes only when it is full; terminals and
    // pipes may take a part at a time.
    if (static_cast<std::size_t>(n) < size) {
      struct stat st {};
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

long read_at(int fd, void* data, std::size_t size, std::int64_t offset) {
  char* p = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, p + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

long read_some(int fd, void* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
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

namespace {
struct sigaction g_saved_int, g_saved_pipe, g_saved_xfsz;
bool g_took_int = false;
bool g_took = false;
}  // namespace

void take_signals(void (*interrupt)(int)) {
  give_back_signals();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &g_saved_pipe);
  sigaction(SIGXFSZ, &ignore, &g_saved_xfsz);
  g_took = true;
  if (interrupt != nullptr) {
    struct sigaction on_int {};
    on_int.sa_handler = interrupt;
    sigemptyset(&on_int.sa_mask);
    sigaction(SIGINT, &on_int, &g_saved_int);
    g_took_int = true;
  }
}

void give_back_signals() {
  if (g_took_int) sigaction(SIGINT, &g_saved_int, nullptr);
  if (g_took) {
    sigaction(SIGPIPE, &g_saved_pipe, nullptr);
    sigaction(SIGXFSZ, &g_saved_xfsz, nullptr);
  }
  g_took_int = g_took = false;
}

}  // namespace lake::platform

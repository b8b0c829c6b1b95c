// lake_bench_time FILE PROGRAM [ARGS...]: runs PROGRAM with this process's
// standard streams and writes "wall_us user_us sys_us maxrss_kib" of that one
// run into FILE, for bench/run. The times come from the child's own rusage
// (wait4), so they hold neither this tool's nor the shell's start-up, and the
// CPU time stays what the run needed when a busy machine makes it wait for a
// core. Exits with the child's status (128 + N for a signal N), 127 when
// PROGRAM cannot be started, 2 on a usage error.
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

long long micros(const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; }

long long now_us() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

constexpr const char* kUsage =
    "usage: lake_bench_time FILE PROGRAM [ARGS...]\n"
    "Runs PROGRAM and writes its wall, user and system time (microseconds) and peak\n"
    "resident memory (KiB) into FILE.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const long long start = now_us();
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "lake_bench_time: cannot fork: %s\n", std::strerror(errno));
    return 127;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "lake_bench_time: cannot run %s: %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  pid_t done;
  do {
    done = wait4(child, &status, 0, &usage);
  } while (done < 0 && errno == EINTR);
  const long long wall = now_us() - start;
  if (done < 0) {
    std::fprintf(stderr, "lake_bench_time: cannot wait for %s: %s\n", argv[2], std::strerror(errno));
    return 127;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr || std::fprintf(out, "%lld %lld %lld %ld\n", wall, micros(usage.ru_utime),
                                     micros(usage.ru_stime), usage.ru_maxrss) < 0 ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "lake_bench_time: cannot write %s\n", argv[1]);
    return 127;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

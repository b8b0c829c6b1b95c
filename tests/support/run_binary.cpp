/*
 * Runs a program as a child with plain files as its standard streams and makes the scratch
 * directories tests work in. run_binary stores the input, forks, lets wait_child bound the run,
 * and only then reads the output files back. With files instead of pipes, a child that writes a
 * lot cannot block on a parent that is merely waiting. The stream files sit in a folder of their
 * own, apart from the working directory, so ScratchDir::entries does not list them.
 */
#include "support/run_binary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool file_exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

namespace {

std::string fresh_folder(const char* prefix) {
  // mkdtemp replaces the six X's in place, so name holds the real path afterwards.
  std::string name = temp_root() + "/" + prefix + "XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + temp_root());
  return name;
}

}  // namespace

ScratchDir::ScratchDir() : path_(fresh_folder("lake_test_")) {}

ScratchDir::~ScratchDir() {
  namespace fs = std::filesystem;
  // The error_code overloads report failures here instead of throwing, which a destructor must not
  // do.
  std::error_code ec;
  // Tests make entries read-only or folders unsearchable; the owner's bits
  // come back first, each folder before the walk enters it, so all can go.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::recursive_directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
    // Setting permissions follows a symbolic link, so links are skipped; otherwise the target
    // would change, perhaps outside this directory.
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    ec.clear();
  }
  fs::remove_all(path_, ec);
}

std::vector<std::string> ScratchDir::entries() const {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(path_.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

RunResult run_binary(const Invocation& invocation) {
  const std::string io = fresh_folder("lake_io_");
  const std::string in_path = io + "/in", out_path = io + "/out", err_path = io + "/err";
  write_file(in_path, invocation.input);

  std::vector<std::string> argv_s;
  argv_s.push_back(invocation.binary);
  argv_s.insert(argv_s.end(), invocation.args.begin(), invocation.args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_s, which must stay unchanged until the exec. Building them
  // before the fork spares the child the allocation.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    own_process_group(0);
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Ends with 127, as a failed exec does below. _exit leaves the exit handlers and stdio buffers
    // copied from the parent alone.
    if (!invocation.dir.empty() && ::chdir(invocation.dir.c_str()) != 0) ::_exit(127);
    // Comes after the redirections and the chdir, so a limit it sets, on open files for instance,
    // cannot disturb them.
    if (invocation.in_child) invocation.in_child();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  own_process_group(pid);
  std::string what = invocation.binary;
  for (const std::string& a : invocation.args) what += " " + a;
  const ChildEnd end = wait_child(pid, what, invocation.limit);
  const int wstatus = end.wstatus;
  RunResult r;
  r.in_time = end.in_time;
  // A child can still exit by itself between the deadline and the kill; the in_time test keeps
  // status at -1 then.
  if (end.in_time && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  ::unlink(in_path.c_str());
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  ::rmdir(io.c_str());
  return r;
}

}  // namespace testing_support

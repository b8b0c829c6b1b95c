// lake_sample_data DIR: writes the synthetic lake data bases LAKEBASE.xxx and
// profile files CLIMATOL.xxx of the five lakes into DIR.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/fatal.h"
#include "common/run.h"
#include "tools/sample_data/sample.h"

namespace {

bool write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "lake_sample_data: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "lake_sample_data: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

constexpr const char* kUsage =
    "usage: lake_sample_data DIR\n"
    "Writes synthetic sample data (LAKEBASE.SUP ... .ONT, CLIMATOL.SUP ... .ONT) into DIR,\n"
    "created if missing. A folder whose name begins with \"-\" is given as ./-NAME.\n"
    "  -h, --help  show this text\n";

}  // namespace

int main(int argc, char** argv) {
  // An argument beginning with "-" is an option, never a folder name; the
  // first option decides, as with getopt: help, or any other (also "-" and
  // "--") refused. Nothing is created then.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "lake_sample_data: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (argc != 2 || argv[1][0] == '\0') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "lake_sample_data: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }

  // MERCAT belongs to a run of the common layer.
  sample::Placement placements[sample::kLakeCount];
  lake::RunOptions options;
  options.stop_handler = false;
  const int status = lake::run_program(
      "lake_sample_data",
      [&] {
        for (int i = 0; i < sample::kLakeCount; ++i) placements[i] = sample::place(sample::kLakes[i]);
      },
      options);
  if (status != 0) return status;

  for (int i = 0; i < sample::kLakeCount; ++i) {
    const sample::LakeSample& lake = sample::kLakes[i];
    if (!write_file(dir / (std::string("LAKEBASE.") + lake.code), sample::lakebase_bytes(lake, placements[i])) ||
        !write_file(dir / (std::string("CLIMATOL.") + lake.code), sample::climatol_bytes(lake))) {
      return 1;
    }
  }
  std::printf("Synthetic sample data for SUP, MIC, HUR, ERI and ONT written to %s\n", dir.c_str());
  return 0;
}

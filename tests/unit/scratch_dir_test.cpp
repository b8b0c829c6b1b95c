// The tests' scratch folder: whatever a test leaves in it, folders and
// entries stripped of their permissions included, goes with it; and it is
// made where TMPDIR says, as is the folder of a run's standard streams.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

using testing_support::file_exists;
using testing_support::is_prefix;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::temp_root;
using testing_support::write_file;

struct LeftoverCase {
  const char* name;
  std::function<void(const ScratchDir&)> leave;
};
void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

class ScratchDirLeftovers : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(ScratchDirLeftovers, GoWithTheFolder) {
  std::string path;
  {
    ScratchDir dir;
    path = dir.path();
    GetParam().leave(dir);
  }
  EXPECT_FALSE(file_exists(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ScratchDirLeftovers,
    ::testing::Values(
        LeftoverCase{"ReadOnlyFile",
                     [](const ScratchDir& d) {
                       write_file(d.file("DATAOUT.SUP"), "x");
                       ASSERT_EQ(::chmod(d.file("DATAOUT.SUP").c_str(), 0444), 0);
                     }},
        LeftoverCase{"EmptyFolderWithoutPermissions",
                     [](const ScratchDir& d) { ASSERT_EQ(::mkdir(d.file("LAKEBASE.SUP").c_str(), 0), 0); }},
        LeftoverCase{"NestedFoldersLockedAfterFilling",
                     [](const ScratchDir& d) {
                       ASSERT_EQ(::mkdir(d.file("a").c_str(), 0700), 0);
                       ASSERT_EQ(::mkdir(d.file("a/b").c_str(), 0700), 0);
                       write_file(d.file("a/b/CLIMATOL.SUP"), "x");
                       ASSERT_EQ(::chmod(d.file("a/b/CLIMATOL.SUP").c_str(), 0), 0);
                       ASSERT_EQ(::chmod(d.file("a/b").c_str(), 0500), 0);
                       ASSERT_EQ(::chmod(d.file("a").c_str(), 0), 0);
                     }},
        LeftoverCase{"ScratchFolderItselfLocked",
                     [](const ScratchDir& d) {
                       write_file(d.file("SCRATCH.TMP"), "x");
                       ASSERT_EQ(::chmod(d.path().c_str(), 0500), 0);
                     }}),
    [](const ::testing::TestParamInfo<LeftoverCase>& param_info) { return std::string(param_info.param.name); });

TEST(ScratchDir, LinkedFolderOutsideStays) {
  ScratchDir outside;
  write_file(outside.file("LAKEBASE.SUP"), "x");
  ASSERT_EQ(::chmod(outside.file("LAKEBASE.SUP").c_str(), 0444), 0);
  std::string path;
  {
    ScratchDir dir;
    path = dir.path();
    ASSERT_EQ(::symlink(outside.path().c_str(), dir.file("link").c_str()), 0);
  }
  EXPECT_FALSE(file_exists(path));
  EXPECT_TRUE(file_exists(outside.file("LAKEBASE.SUP")));
  struct stat st {};
  ASSERT_EQ(::stat(outside.file("LAKEBASE.SUP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);  // not followed to restore its bits
}

// TMPDIR set (or unset, for nullptr) for a scope, then put back as it was.
class TmpdirSetting {
 public:
  explicit TmpdirSetting(const char* value) {
    if (const char* was = std::getenv("TMPDIR")) was_ = was;
    if (value == nullptr) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", value, 1);
    }
  }
  ~TmpdirSetting() {
    if (was_) {
      ::setenv("TMPDIR", was_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  TmpdirSetting(const TmpdirSetting&) = delete;
  TmpdirSetting& operator=(const TmpdirSetting&) = delete;

 private:
  std::optional<std::string> was_;
};

TEST(TempRoot, FoldersGoWhereTmpdirSaysAndLeaveNothing) {
  const ScratchDir elsewhere;
  const TmpdirSetting setting(elsewhere.path().c_str());
  {
    const ScratchDir dir;
    EXPECT_TRUE(is_prefix(elsewhere.path() + "/lake_test_", dir.path())) << dir.path();
    // The run's standard output is a file in the folder run_binary makes.
    const RunResult r = testing_support::run_binary({"/bin/sh", {"-c", "readlink /proc/self/fd/1"}, "", dir.path(), {}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(is_prefix(elsewhere.path() + "/lake_io_", r.out)) << r.out;
  }
  EXPECT_EQ(elsewhere.entries(), std::vector<std::string>{});
}

// Only the choice is checked: /tmp may be what the machine cannot write.
TEST(TempRoot, EmptyOrUnsetTmpdirIsTmp) {
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    const TmpdirSetting setting(value);
    EXPECT_EQ(temp_root(), "/tmp") << (value == nullptr ? "unset" : "empty");
  }
}

}  // namespace

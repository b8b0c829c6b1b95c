// The tests' scratch folder: whatever a test leaves in it, folders and
// entries stripped of their permissions included, goes with it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "support/run_binary.h"

namespace {

using testing_support::file_exists;
using testing_support::ScratchDir;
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

}  // namespace

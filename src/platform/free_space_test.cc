#include "platform/free_space.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "fault_env.h"
#include "test_util.h"

namespace {

// The bytes an unprivileged user may write, as the system counts them.
uint64_t Available(const std::string& folder) {
  struct statvfs fs;
  EXPECT_EQ(statvfs(folder.c_str(), &fs), 0);
  return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

TEST(FreeSpaceFor, TheDiskOfTheFolderThatWillHoldTheFile) {
  TempDir dir;
  WriteFile(dir / "older.htm", "older");
  // A file yet to be made and an existing one. Others may write to the same
  // disk meanwhile, so the answer is judged against looks just before and
  // after, with room for that; the root's reserve alone is far larger.
  constexpr uint64_t kMeanwhile = 256 << 20;
  for (const std::string& path : {dir / "report.htm", dir / "older.htm"}) {
    const uint64_t before = Available(dir.path());
    const std::optional<uint64_t> free = FreeSpaceFor(path);
    const uint64_t after = Available(dir.path());
    ASSERT_TRUE(free.has_value()) << path;
    EXPECT_GE(*free + kMeanwhile, std::min(before, after)) << path;
    EXPECT_LE(*free, std::max(before, after) + kMeanwhile) << path;
  }
}

TEST(FreeSpaceFor, UnknownWhereTheBytesGoElsewhereOrNowhere) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  for (const std::string& path :
       {std::string("/dev/null"), dir / "folder", dir / "missing/report.htm"}) {
    EXPECT_FALSE(FreeSpaceFor(path).has_value()) << path;
  }
}

// Each form of path names its folder: the current one, the root, another.
TEST(FreeSpaceFor, KnownForAFileYetToBeMadeInAnyFolder) {
  TempDir dir;
  for (const std::string& path :
       {std::string("report.htm"), std::string("/report-none.htm"), dir / "report.htm"}) {
    EXPECT_TRUE(FreeSpaceFor(path).has_value()) << path;
  }
}

// The look goes through the program's Env: a disk that cannot tell its free
// space leaves the answer unknown, and a file that cannot be looked at is
// taken for one yet to be made.
TEST(FreeSpaceFor, AsksTheEnv) {
  TempDir dir;
  const std::string path = dir / "report.htm";
  {
    FaultEnv env;
    env.Fail(Call::kFreeBytes, EIO);
    ScopedEnv scoped(env);
    EXPECT_FALSE(FreeSpaceFor(path).has_value());
    EXPECT_EQ(env.Count(Call::kFreeBytes), 1);
  }
  {
    FaultEnv env;
    env.Fail(Call::kStat, EACCES);
    ScopedEnv scoped(env);
    EXPECT_TRUE(FreeSpaceFor(path).has_value());
    EXPECT_EQ(env.Count(Call::kStat), 1);
  }
}

}  // namespace

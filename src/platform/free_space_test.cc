#include "platform/free_space.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "test_util.h"

namespace {

TEST(FreeSpaceFor, TheDiskOfTheFolderThatWillHoldTheFile) {
  TempDir dir;
  struct statvfs fs;
  ASSERT_EQ(statvfs(dir.path().c_str(), &fs), 0);
  const uint64_t expected = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  // A file yet to be made and an existing one; the disk may change a little
  // between the two looks.
  WriteFile(dir / "older.htm", "older");
  for (const std::string& path : {dir / "report.htm", dir / "older.htm"}) {
    const std::optional<uint64_t> free = FreeSpaceFor(path);
    ASSERT_TRUE(free.has_value()) << path;
    EXPECT_NEAR(static_cast<double>(*free), static_cast<double>(expected), 1 << 20) << path;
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

}  // namespace

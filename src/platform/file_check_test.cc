/*
 * Checks the reasons WhyUnreadable gives, first for real files and folders in a temporary folder,
 * then for read errors that a FaultEnv supplies in place of the system's answer.
 */
#include "platform/file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "fault_env.h"
#include "platform/translation.h"
#include "test_util.h"

namespace {

// An empty file counts as readable, because a read that yields no bytes is not an error. A path
// that goes on past a regular file differs from one through a missing folder, and the empty path
// gets its reason without any read.
TEST(WhyUnreadable, TheSystemsReasonOrNothing) {
  TempDir dir;
  WriteFile(dir / "scenario.ini", "[DATA]\n");
  WriteFile(dir / "empty.ini", "");
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir / "scenario.ini", ""},
      {dir / "empty.ini", ""},
      {dir / "missing.ini", "No such file or directory"},
      {dir / "missing/scenario.ini", "No such file or directory"},
      {dir / "scenario.ini/x.ini", "Not a directory"},
      {dir / "folder", "Is a directory"},
      {"", "No such file or directory"},
  };
  for (const auto& c : cases) EXPECT_EQ(WhyUnreadable(c.path), c.reason) << c.path;
}

TEST(WhyUnreadable, CommonReasonsInRussian) {
  TempDir dir;
  WriteFile(dir / "scenario.ini", "[DATA]\n");
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  const ScopedMessageLanguage russian(Language::kRussian);
  EXPECT_EQ(WhyUnreadable(dir / "missing.ini"), "Нет такого файла или каталога");
  EXPECT_EQ(WhyUnreadable(dir / "scenario.ini/x.ini"), "Не является каталогом");
  EXPECT_EQ(WhyUnreadable(dir / "folder"), "Это каталог");
  FaultEnv env;
  ScopedEnv scoped(env);
  env.Fail(Call::kReadFile, EACCES, 1);
  EXPECT_EQ(WhyUnreadable(dir / "scenario.ini"), "Отказано в доступе");
  // ErrorReason has no Russian text for EIO, so the system's English wording is expected even with
  // Russian messages.
  env.Fail(Call::kReadFile, EIO, 2);
  EXPECT_EQ(WhyUnreadable(dir / "scenario.ini"), "Input/output error");
}

// The reason comes from the program's Env, whichever system answers.
TEST(WhyUnreadable, AsksTheEnv) {
  TempDir dir;
  WriteFile(dir / "scenario.ini", "[DATA]\n");
  FaultEnv env;
  // The file exists and can be read, so only the Env's answer can produce this reason.
  env.Fail(Call::kReadFile, EIO);
  ScopedEnv scoped(env);
  EXPECT_EQ(WhyUnreadable(dir / "scenario.ini"), "Input/output error");
}

}  // namespace

/*
 * Runs whole saves in temporary folders and checks what is left behind: the target's bytes, the
 * folder's listing and, after a failure, the exception's text. Save constructs, writes and commits
 * in one go; tests that look in between, or drop the object early, hold a FileSave in an inner
 * block so that its destructor has run before the last listing. Failures come from real
 * conditions, such as a closed folder or /dev/full, or from a FaultEnv that fails a chosen system
 * call. A changed user or a size limit would outlast its test, so those run in a child process
 * under EXPECT_EXIT.
 */
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fault_env.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "test_util.h"

namespace {

using Names = std::vector<std::string>;

// The name goes in with the default spelling, windows-1251, and the default kReplace. A failure at
// any step leaves as an exception, and the unwinding destroys the FileSave, which removes its
// temporary file before the caller's handler looks at the folder.
void Save(const std::string& name, std::string_view bytes) {
  FileSave file(name);
  file.Write(bytes);
  file.Commit();
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. When stat fails,
// the zeroed struct makes the result 0 after the failure is recorded.
mode_t Mode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The umask can only be read by setting it, so it is changed for a moment and put back. With a
// umask of 022 a new file is expected to have 0666 & ~022 = 0644.
mode_t CurrentUmask() {
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

TEST(FileSave, NewFileAppearsOnlyOnCommit) {
  TempDir dir;
  const std::string target = dir / "out.htm";
  {
    FileSave file(target);
    file.Write("first ");
    file.Write("second");
    EXPECT_FALSE(FileExists(target));
    // The single entry must be the temporary file, since the target is not there yet. TempPath
    // starts with the folder exactly as given because a new target's path is not resolved; for an
    // older file it would come from realpath.
    const Names during = ListDir(dir.path());
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(dir / during[0], file.TempPath());
    file.Commit();
  }
  EXPECT_EQ(ReadFile(target), "first second");
  EXPECT_EQ(ListDir(dir.path()), Names{"out.htm"});
  // Like any new file: what the umask leaves of rw-rw-rw-.
  EXPECT_EQ(Mode(target), 0666 & ~CurrentUmask());
}

TEST(FileSave, ReplacesALongerFileCompletely) {
  TempDir dir;
  const std::string target = dir / "out.htm";
  // Far longer than the new content, so that any tail left over from the old bytes would show.
  WriteFile(target, std::string(10000, 'x'));
  {
    FileSave file(target);
    file.Write("short\r\n");
    EXPECT_EQ(ReadFile(target), std::string(10000, 'x'));  // untouched until Commit
    file.Commit();
  }
  EXPECT_EQ(ReadFile(target), "short\r\n");
  EXPECT_EQ(ListDir(dir.path()), Names{"out.htm"});
}

TEST(FileSave, EmptyContentEmptiesTheFile) {
  TempDir dir;
  WriteFile(dir / "out.htm", "old");
  // With no bytes Write makes no system call at all; it is Commit that renames the empty temporary
  // file over the old one.
  Save(dir / "out.htm", "");
  EXPECT_EQ(ReadFile(dir / "out.htm"), "");
}

TEST(FileSave, ExistingTargetKeepsItsPermissionBits) {
  TempDir dir;
  // The bits are copied with fchmod, which the umask does not touch, so 0666 must survive even
  // where a new file would get 0644. Each mode leaves the owner the right to write, which the
  // probe open in OpenExisting needs.
  for (const mode_t mode : {0600, 0640, 0604, 0755, 0666}) {
    const std::string target = dir / "out.htm";
    WriteFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    Save(target, "new");
    EXPECT_EQ(Mode(target), mode) << std::oct << mode;
    EXPECT_EQ(ReadFile(target), "new");
  }
}

// The link is resolved before the temporary file is made, so that file lies in real/ and the
// rename replaces report.htm. A rename onto the unresolved name would put a plain file in place of
// the link.
TEST(FileSave, SymbolicLinkIsWrittenThrough) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "real").c_str(), 0755), 0);
  WriteFile(dir / "real/report.htm", "old report, longer than the new one");
  ASSERT_EQ(symlink("real/report.htm", (dir / "link.htm").c_str()), 0);
  Save(dir / "link.htm", "new");
  struct stat st {};
  ASSERT_EQ(lstat((dir / "link.htm").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(dir / "real/report.htm"), "new");
  EXPECT_EQ(ListDir(dir.path()), (Names{"link.htm", "real"}));
  EXPECT_EQ(ListDir(dir / "real"), Names{"report.htm"});
}

// stat reports ENOENT here but lstat finds the link, so the file is opened directly through it,
// with no temporary file and no rename.
TEST(FileSave, DanglingLinkCreatesItsTarget) {
  TempDir dir;
  ASSERT_EQ(symlink("made.htm", (dir / "link.htm").c_str()), 0);
  Save(dir / "link.htm", "new");
  struct stat st {};
  ASSERT_EQ(lstat((dir / "link.htm").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(dir / "made.htm"), "new");
}

// A file made new never costs an older one: whatever has the name when the
// save starts, or takes it while the save is being written, stays as it was,
// and the save fails with "File exists" leaving no temporary behind.
TEST(FileSave, KeepingExistingNamesNeverReplacesAnything) {
  // A FileSave can be neither copied nor moved; this returns one only because the returned
  // temporary is built straight in the caller's object.
  const auto keep = [](const std::string& name) {
    return FileSave(name, FileSave::NameText::kUtf8, FileSave::Existing::kKeep);
  };
  const auto expect_exists = [](const CreateError& e, const std::string& path) {
    EXPECT_EQ(e.Message(), Cp("Cannot create file \"" + path + "\". File exists"));
  };
  TempDir dir;
  {
    FileSave file = keep(dir / "new.ini");
    file.Write("made");
    file.Commit();
  }
  EXPECT_EQ(ReadFile(dir / "new.ini"), "made");

  WriteFile(dir / "old.ini", "old");
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("nowhere.ini", (dir / "dangling.ini").c_str()), 0);
  // The dangling link counts as taken because the check uses lstat, which sees the link itself and
  // not its absent target.
  for (const char* name : {"old.ini", "folder", "dangling.ini"}) {
    try {
      keep(dir / name);
      ADD_FAILURE() << name << " was opened";
    } catch (const CreateError& e) {
      expect_exists(e, dir / name);
    }
  }

  // The constructor finds the name free and starts a temporary file, then the name is taken before
  // Commit. The exclusive create in Place must then fail with EEXIST. In the link round it must
  // not follow the link either, or old.ini would suffer; its content is checked at the end.
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link appears" : "a file appears");
    const std::string late = dir / "late.ini";
    try {
      FileSave file = keep(late);
      file.Write("mine");
      if (link) {
        ASSERT_EQ(symlink("old.ini", late.c_str()), 0);
      } else {
        WriteFile(late, "theirs");
      }
      file.Commit();
      ADD_FAILURE() << "committed over a file that appeared meanwhile";
    } catch (const CreateError& e) {
      expect_exists(e, dir / "late.ini");
    }
    // In the link round this reads through the link, so it also shows that old.ini still holds
    // "old".
    EXPECT_EQ(ReadFile(late), link ? "old" : "theirs");
    EXPECT_EQ(ListDir(dir.path()),
              (Names{"dangling.ini", "folder", "late.ini", "new.ini", "old.ini"}));
    // Frees the name for the next round; for a link this removes the link and not old.ini.
    ASSERT_EQ(unlink(late.c_str()), 0);
  }
  EXPECT_EQ(ReadFile(dir / "old.ini"), "old");
}

TEST(FileSave, Windows1251NameBecomesAUtf8FileName) {
  TempDir dir;
  Save(Cp(dir / "отчёт №1.htm"), "x");
  EXPECT_EQ(ListDir(dir.path()), Names{"отчёт №1.htm"});
}

// The temporary file is the target's name with a dozen characters more; a
// name that the folder accepts must not fail for want of room for those.
TEST(FileSave, LongestNamesStillWork) {
  TempDir dir;
  // A name may have 255 bytes and the temporary one adds 12, so 243 is the longest that is used
  // whole. From 244 on the base is cut to 243, which gives 243 + 12 = 255. Each length is saved
  // twice, to cover both a new name and an older file.
  for (const std::size_t length : {200, 243, 244, 250, 255}) {
    const std::string name(length, 'n');
    Save(dir / name, "new");
    EXPECT_EQ(ReadFile(dir / name), "new") << length;
    Save(dir / name, "newer");
    EXPECT_EQ(ReadFile(dir / name), "newer") << length;
    EXPECT_EQ(ListDir(dir.path()), Names{name}) << length;
    ASSERT_EQ(unlink((dir / name).c_str()), 0);
  }
}

TEST(FileSave, UnusableNamesFailToCreateAndChangeNothing) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  WriteFile(dir / "plain.txt", "keep");
  struct Case {
    std::string name;
    std::string full_path;
    const char* reason;
  };
  // The message shows the normalised path, so "folder/" loses its slash and
  // "folder/../missing/./x.htm" becomes "missing/x.htm". The empty name is refused before any
  // system call and its path stays empty. Under "missing" it is the temporary file's open that
  // fails, while "plain.txt/out.htm" already fails at stat with ENOTDIR.
  const Case cases[] = {
      {dir / "folder", dir / "folder", "Is a directory"},
      {dir / "folder/", dir / "folder", "Is a directory"},
      {dir / "missing/out.htm", dir / "missing/out.htm", "No such file or directory"},
      {dir / "plain.txt/out.htm", dir / "plain.txt/out.htm", "Not a directory"},
      {dir / "folder/../missing/./x.htm", dir / "missing/x.htm", "No such file or directory"},
      {"", "", "No such file or directory"},
      {Cp(dir / "нет/отчет.htm"), Cp(dir / "нет/отчет.htm"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    try {
      FileSave file(c.name);
      ADD_FAILURE() << "no failure for '" << c.name << "'";
    } catch (const CreateError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file \"" + c.full_path + "\". " + c.reason);
      EXPECT_EQ(e.ClassName(), "EFCreateError");
    }
    EXPECT_EQ(ListDir(dir.path()), (Names{"folder", "plain.txt"})) << c.name;
    EXPECT_EQ(ListDir(dir / "folder"), Names{}) << c.name;
  }
  EXPECT_EQ(ReadFile(dir / "plain.txt"), "keep");
}

// Root may write anywhere: as root, checks run in a child process that has
// dropped to the user nobody, and its failures fail the test.
void AsUnprivilegedUser(const std::function<void()>& checks) {
  if (geteuid() != 0) {
    checks();
    return;
  }
  constexpr gid_t kNobody = 65534;
  // The groups are dropped first and the user last, because after setuid the process no longer has
  // the right to change its groups. Failures recorded in the child do not reach the parent, so the
  // exit code carries them: 2 when the user could not be changed, 1 when a check failed, 0
  // otherwise. _exit keeps the child from returning into the test.
  EXPECT_EXIT(
      {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        checks();
        _exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(FileSave, TargetOrFolderWithoutWriteAccess) {
  TempDir dir;
  // Lets another user reach the entries inside, so that the refusals come from the file and the
  // closed folder and not from this one.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "closed").c_str(), 0555), 0);
  WriteFile(dir / "readonly.htm", "keep");
  ASSERT_EQ(chmod((dir / "readonly.htm").c_str(), 0444), 0);
  AsUnprivilegedUser([&] {
    // The two names are refused at different steps: readonly.htm by the probe open for writing,
    // closed/new.htm when the temporary file is created.
    for (const std::string& name : {dir / "readonly.htm", dir / "closed/new.htm"}) {
      try {
        FileSave file(name);
        ADD_FAILURE() << "no failure for " << name;
      } catch (const CreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + name + "\". Permission denied");
      }
    }
  });
  EXPECT_EQ(ReadFile(dir / "readonly.htm"), "keep");
  EXPECT_EQ(ListDir(dir.path()), (Names{"closed", "readonly.htm"}));
}

TEST(FileSave, DeviceWriteFailureIsAStreamWriteError) {
  // A device is not a regular file, so it is opened directly, and that succeeds. Each write to
  // /dev/full fails with ENOSPC, so the error must come from Write itself, without a Commit.
  FileSave file("/dev/full");
  try {
    file.Write("Введены неверные данные\r\n"_cp);
    ADD_FAILURE() << "no failure";
  } catch (const WriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
    EXPECT_EQ(e.ClassName(), "EWriteError");
  }
}

TEST(FileSave, DroppedWithoutCommitLeavesTheOldFile) {
  TempDir dir;
  WriteFile(dir / "out.htm", "old");
  {
    FileSave file(dir / "out.htm");
    file.Write("new");
  }
  EXPECT_EQ(ReadFile(dir / "out.htm"), "old");
  EXPECT_EQ(ListDir(dir.path()), Names{"out.htm"});
  {
    FileSave file(dir / "new.htm");
    file.Write("new");
  }
  EXPECT_EQ(ListDir(dir.path()), Names{"out.htm"});
}

// A full disk, made by a file-size limit: the write stops part-way.
void SaveUnderSizeLimit(const std::string& target) {
  // One Write of 100 bytes against a limit of 10, so the failure comes after some bytes are
  // already in the temporary file.
  ExitOnWriteErrorUnderSizeLimit(10, [&] {
    FileSave file(target);
    file.Write(std::string(100, 'n'));
    file.Commit();
  });
}

TEST(FileSave, WriteThatStopsPartWayLeavesTheOldFile) {
  // The longest name takes the same careful way as a short one.
  for (const std::string& name : {std::string("out.htm"), std::string(255, 'n')}) {
    TempDir dir;
    WriteFile(dir / name, "old");
    // The clean listing below depends on the FileSave being destroyed in the child before it
    // exits, since its destructor removes the temporary file.
    EXPECT_EXIT(SaveUnderSizeLimit(dir / name), testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(dir / name), "old");
    EXPECT_EQ(ListDir(dir.path()), Names{name});
    EXPECT_EXIT(SaveUnderSizeLimit(dir / "new.htm"), testing::ExitedWithCode(0), "");
    EXPECT_EQ(ListDir(dir.path()), Names{name});
  }
}

// Each system call of a save failing in turn. The calls are counted per
// kind; for an older file: stat(target), open(probe), close(probe),
// stat(folder), open(temporary), write..., fsync, close, rename. For a new
// file: stat, lstat, open(temporary), write..., fsync, close, rename.
struct CallFault {
  Call call;
  int nth;    // which call of the kind fails; 0 for every one
  int error;  // its errno
};

struct SaveFaultCase {
  const char* name;
  bool older;  // an older file lies at the target
  std::vector<CallFault> faults;
  // 0 makes a write report success with nothing stored, which Write has to turn into an error or
  // it would loop for ever.
  std::size_t write_limit;  // bytes a write stores at most
  const char* failure;      // the class raised
  const char* reason;       // after "Cannot create file "...". "; empty for a write error
};

const std::size_t kWhole = SIZE_MAX;

// The numbers depend on the path taken. An older file is first opened and closed as a probe, so
// its temporary file is open 2 and close 2; a new file has no probe, so these are open 1 and close
// 1. When open 2 gives EACCES the save falls back to rewriting in place, and open 3 is made only
// at the first byte, so that CreateError comes out of Write. With a limit of 3, write 1 stores
// three bytes and write 2 fails.
const SaveFaultCase kSaveFaults[] = {
    {"target not reachable",
     true,
     {{Call::kStat, 1, EACCES}},
     kWhole,
     "EFCreateError",
     "Permission denied"},
    {"target unreadable",
     true,
     {{Call::kStat, 1, EIO}},
     kWhole,
     "EFCreateError",
     "Input/output error"},
    {"older file not writable",
     true,
     {{Call::kOpen, 1, EACCES}},
     kWhole,
     "EFCreateError",
     "Permission denied"},
    {"no room for the temporary file",
     true,
     {{Call::kOpen, 2, ENOSPC}},
     kWhole,
     "EFCreateError",
     "No space left on device"},
    {"no quota for the temporary file",
     true,
     {{Call::kOpen, 2, EDQUOT}},
     kWhole,
     "EFCreateError",
     "Disk quota exceeded"},
    {"folder refuses the temporary file, older file refuses to open",
     true,
     {{Call::kOpen, 2, EACCES}, {Call::kOpen, 3, EROFS}},
     kWhole,
     "EFCreateError",
     "Read-only file system"},
    {"new file: no room",
     false,
     {{Call::kOpen, 1, ENOSPC}},
     kWhole,
     "EFCreateError",
     "No space left on device"},
    {"new file: folder closed",
     false,
     {{Call::kOpen, 1, EACCES}},
     kWhole,
     "EFCreateError",
     "Permission denied"},
    {"write fails", true, {{Call::kWrite, 1, EIO}}, kWhole, "EWriteError", ""},
    {"disk full at the first write", true, {{Call::kWrite, 1, ENOSPC}}, kWhole, "EWriteError", ""},
    {"quota reached after a short write", true, {{Call::kWrite, 2, EDQUOT}}, 3, "EWriteError", ""},
    {"new file: disk full after a short write",
     false,
     {{Call::kWrite, 3, ENOSPC}},
     2,
     "EWriteError",
     ""},
    {"a write that stores nothing", true, {}, 0, "EWriteError", ""},
    {"fsync fails", true, {{Call::kSync, 1, EIO}}, kWhole, "EWriteError", ""},
    {"new file: fsync finds the disk full",
     false,
     {{Call::kSync, 1, ENOSPC}},
     kWhole,
     "EWriteError",
     ""},
    {"close fails", true, {{Call::kClose, 2, EIO}}, kWhole, "EWriteError", ""},
    {"new file: close finds the quota reached",
     false,
     {{Call::kClose, 1, EDQUOT}},
     kWhole,
     "EWriteError",
     ""},
    {"rename refused",
     true,
     {{Call::kRename, 1, EACCES}},
     kWhole,
     "EFCreateError",
     "Permission denied"},
    {"rename fails",
     true,
     {{Call::kRename, 1, EIO}},
     kWhole,
     "EFCreateError",
     "Input/output error"},
    {"new file: rename finds the folder full",
     false,
     {{Call::kRename, 1, ENOSPC}},
     kWhole,
     "EFCreateError",
     "No space left on device"},
};

TEST(FileSave, EachFailingCallKeepsTheOlderFileAndLeavesNoTemporary) {
  for (const SaveFaultCase& c : kSaveFaults) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string target = dir / "out.htm";
    const std::string older = "older report\r\n";
    if (c.older) WriteFile(target, older);
    // Declared outside the try block because the FileSave keeps a reference to its environment and
    // still closes and unlinks through it while the exception unwinds.
    FaultEnv env;
    for (const CallFault& fault : c.faults) env.Fail(fault.call, fault.error, fault.nth);
    env.LimitWrites(c.write_limit);
    try {
      // Must be in force before Save, since a FileSave picks up the default environment when it is
      // constructed.
      ScopedEnv scoped(env);
      Save(target, "the new report, longer than the older one");
      ADD_FAILURE() << "no failure";
    } catch (const Failure& e) {
      EXPECT_EQ(e.ClassName(), c.failure);
      const std::string message = *c.reason == '\0'
                                      ? std::string("Stream write error")
                                      : "Cannot create file \"" + target + "\". " + c.reason;
      EXPECT_EQ(e.Message(), message);
    }
    // Without this a case could pass although the save failed at an earlier call than the one
    // meant.
    for (const CallFault& fault : c.faults) {
      EXPECT_GE(env.Count(fault.call), fault.nth) << CallName(fault.call) << " not reached";
    }
    if (c.older) {
      EXPECT_EQ(ReadFile(target), older);
      EXPECT_EQ(ListDir(dir.path()), Names{"out.htm"});
    } else {
      EXPECT_EQ(ListDir(dir.path()), Names{});
    }
  }
}

// A write may store fewer bytes than asked; the rest must follow.
TEST(FileSave, ShortWritesStillStoreEveryByte) {
  // The text has 16 bytes, so a limit of 7 takes three writes (7, 7 and 2) and a limit of 1 takes
  // sixteen.
  for (const std::size_t limit : {1, 2, 7}) {
    TempDir dir;
    FaultEnv env;
    env.LimitWrites(limit);
    {
      ScopedEnv scoped(env);
      Save(dir / "out.htm", "the whole report");
    }
    EXPECT_EQ(ReadFile(dir / "out.htm"), "the whole report") << limit;
  }
}

// The work is done on the text alone, so none of these folders need exist. A ".." at the root is
// dropped, empty parts and "." vanish, and "..b" is an ordinary name because only a part that is
// exactly ".." goes up.
TEST(FullPathName, IsAbsoluteAndNormalised) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b/../c", "/a/c"},  {"/a/./b//c/", "/a/b/c"}, {"/..", "/"}, {"/", "/"},
      {"/a/b/../../..", "/"}, {"/a/..b", "/a/..b"},
  };
  for (const auto& [path, full] : cases) EXPECT_EQ(FullPathName(path), full) << path;
  // Given a null buffer, getcwd allocates one of the needed size, which the caller must free.
  char* cwd = getcwd(nullptr, 0);
  ASSERT_NE(cwd, nullptr);
  const std::string here = cwd;
  std::free(cwd);
  EXPECT_EQ(FullPathName("out.htm"), here + "/out.htm");
  EXPECT_EQ(FullPathName("./a/../out.htm"), here + "/out.htm");
}

}  // namespace

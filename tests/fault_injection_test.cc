// The whole program under hostile conditions: full disks, unwritable and
// unusual report names, signals in the middle of a large report, and
// thousands of garbled scenario files. Each test runs the built binary as a
// process and is skipped, with the reason, where this machine cannot set up
// the condition.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fault_util.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "test_util.h"

namespace {

using fault::Child;
using fault::milliseconds;
using Names = std::vector<std::string>;

// A safety bound on every wait, so that a fault shows as a failure and not
// as a test run that never ends. Not a measure of speed.
constexpr milliseconds kBound(20000);
// A whole large report written and flushed to disk.
constexpr milliseconds kLongBound(120000);

const std::string kNote = Cp("Введены неверные данные\r\n");
const std::string kLastLineStart = Cp("Оптимальное количество постоянных водителей: <B><BIG>");

// An older report with bytes of every value, so that any change shows.
std::string OlderReport(std::size_t size) {
  std::string bytes = "<p>older report</p>\r\n";
  std::mt19937 random(7);
  while (bytes.size() < size) bytes += static_cast<char>(random() & 0xFF);
  return bytes;
}

// The first and the last bytes of a file that may be too large to read whole.
std::string Head(const std::string& path, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::string Tail(const std::string& path, std::size_t size) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const auto length = static_cast<std::size_t>(in.tellg());
  size = std::min(size, length);
  in.seekg(static_cast<std::streamoff>(length - size));
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return bytes;
}

// Byte for byte, without printing megabytes when it fails.
void ExpectUnchanged(const std::string& path, const std::string& older,
                     const std::string& context) {
  const std::string now = FileExists(path) ? ReadFile(path) : "(missing)";
  EXPECT_TRUE(now == older) << context << ": " << path << " changed; it now holds " << now.size()
                            << " bytes beginning " << testing::PrintToString(now.substr(0, 40));
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The report's first line and its closing line, which is written last.
void ExpectWholeReport(const std::string& path, const std::string& context) {
  EXPECT_EQ(Head(path, 7), "<PRE>\r\n") << context;
  const std::string tail = Tail(path, 200);
  const std::size_t last = tail.rfind(kLastLineStart);
  ASSERT_NE(last, std::string::npos) << context;
  const std::string end = "</BIG></B>\r\n";
  EXPECT_TRUE(tail.size() >= end.size() &&
              tail.compare(tail.size() - end.size(), end.size(), end) == 0)
      << context;
}

// The first line on standard error names the failure class and its
// message; the lines after it are notes: for a write that failed, the file,
// its bytes and the cause, then what became of the report, and, for a
// failure with a hint, the hint last.
void ExpectFatal(const ProcessResult& r, const std::string& failure, const std::string& message,
                 const std::string& context, const std::string& hint = "") {
  EXPECT_EQ(r.signal, 0) << context;
  EXPECT_EQ(r.exit_status, 1) << context;
  EXPECT_EQ(r.out, "") << context;
  const std::string first = r.err.substr(0, r.err.find('\n') + 1);
  EXPECT_EQ(first.rfind("staffplan: " + failure + ": ", 0), 0u) << context << "\n" << r.err;
  EXPECT_NE(first.find(message), std::string::npos) << context << "\n" << r.err;
  std::string rest = r.err.substr(first.size());
  if (!hint.empty()) {
    const std::string line = "staffplan: note: " + hint + "\n";
    EXPECT_TRUE(rest.ends_with(line)) << context << "\n" << r.err;
    if (rest.ends_with(line)) rest.resize(rest.size() - line.size());
  }
  std::istringstream lines(rest);
  int notes = 0;
  for (std::string line; std::getline(lines, line); ++notes) {
    EXPECT_EQ(line.rfind("staffplan: note: ", 0), 0u) << context << "\n" << r.err;
  }
  EXPECT_LE(notes, 2) << context << "\n" << r.err;
  if (failure == "EWriteError") {
    EXPECT_NE(r.err.find("staffplan: note: writing '"), std::string::npos) << context << r.err;
  }
}

// ---------------------------------------------------------------------------
// Full disks.

// Numbers of ten and more digits make this report about 1.2 MB, while its
// fixed texts alone come to some 680 KB: on a disk of 1 MB the run starts,
// and fails only when the disk is full.
std::string OutgrowsOneMegabyte() {
  return ScenarioText({"Ежедневный спрос=2000000000-2", "Предложение в будни=1000000000-2",
                       "Предложение в выходные=1000000000-2", "Мин водителей=1",
                       "Макс водителей=7", "Расчетных недель=110", "Содержание водителя=1000000",
                       "Содержание наемника=1000", "Невыполненный заказ=1000"},
                      {"Выводить таблицы=1"});
}

TEST(FaultInjection, FullDiskKeepsTheOlderReport) {
  struct Case {
    const char* name;
    const char* mount_options;
    bool older;            // an older report lies on the disk
    std::string scenario;  // the run's scenario file
    const char* failure;   // class on standard error
    const char* message;   // UTF-8; {path} is the report's full path
  };
  const std::string outgrows = OutgrowsOneMegabyte();
  // Even the fixed texts of this report (20 counts of 200 weeks) come to
  // some 3.5 MB.
  const std::string cannot_fit = fault::LargeScenario(20, 200);
  const Case cases[] = {
      {"the report outgrows the disk", "size=1m", true, outgrows, "EWriteError",
       "Stream write error."},
      {"the report outgrows an empty disk", "size=1m", false, outgrows, "EWriteError",
       "Stream write error."},
      {"the least report exceeds the free space", "size=1m", true, cannot_fit, "EFCreateError",
       "Cannot create file \"{path}\". Not enough free space: the report needs at least "},
      // Room for bytes but not for one more file: the temporary file cannot
      // be made, and the older report must not be rewritten in its place.
      {"no room for another file", "size=1m,nr_inodes=2", true, fault::LargeScenario(2, 1),
       "EFCreateError", "Cannot create file \"{path}\". No space left on device."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string disk = dir / "disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    std::string why;
    auto mounted = fault::Tmpfs::Mount(disk, c.mount_options, why);
    if (!mounted) {
      GTEST_SKIP() << why;
    }
    const std::string older = OlderReport(64 << 10);
    if (c.older) WriteFile(disk + "/output.htm", older);
    if (std::string(c.mount_options).find("nr_inodes") != std::string::npos) {
      // Make sure this kernel really refuses one more file.
      const std::string probe = disk + "/probe";
      std::FILE* file = std::fopen(probe.c_str(), "w");
      const int error = errno;
      if (file != nullptr) {
        std::fclose(file);
        GTEST_SKIP() << "tmpfs here does not limit the number of files";
      }
      ASSERT_EQ(error, ENOSPC) << std::strerror(error);
    }
    const Names before = ListDir(disk);
    WriteFile(dir / "scenario.ini", c.scenario);
    const fault::BoundedResult run =
        fault::RunBounded(disk, {STAFFPLAN_BINARY, dir / "scenario.ini"}, kBound);
    ASSERT_FALSE(run.hung);
    std::string message = c.message;
    if (const std::size_t at = message.find("{path}"); at != std::string::npos) {
      message.replace(at, 6, RealPath(disk) + "/output.htm");
    }
    ExpectFatal(run.process, c.failure, message, c.name);
    if (c.older) {
      ExpectUnchanged(disk + "/output.htm", older, c.name);
    }
    EXPECT_EQ(ListDir(disk), before);  // no temporary file, nothing new
  }
}

TEST(FaultInjection, FullDeviceIsAStreamWriteError) {
  struct Case {
    const char* name;
    int counts;
    int weeks;
  };
  const Case cases[] = {
      {"a report of one buffer", 2, 1},
      {"a report of many buffers", 20, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "scenario.ini",
              fault::LargeScenario(c.counts, c.weeks, {"Имя файла=/dev/full"}));
    const fault::BoundedResult run =
        fault::RunBounded(dir.path(), {STAFFPLAN_BINARY, "scenario.ini"}, kBound);
    ASSERT_FALSE(run.hung);
    ExpectFatal(run.process, "EWriteError", "Stream write error.", c.name);
    EXPECT_EQ(ListDir(dir.path()), Names{"scenario.ini"});
  }
}

// ---------------------------------------------------------------------------
// Report names the program may not or cannot use.

// Root may write any file, so the run drops to an unprivileged user.
TEST(FaultInjection, WriteAccessIsHonouredForAnUnprivilegedUser) {
  std::string why;
  const auto prefix = fault::AsUnprivileged(why);
  if (!prefix) {
    GTEST_SKIP() << why;
  }
  struct Case {
    const char* name;
    int older_mode;  // 0: no older report
    int folder_mode;
    int status;
    const char* message;  // on standard error, empty for a run that succeeds
  };
  const Case cases[] = {
      {"read-only older report", 0444, 0777, 1, "Permission denied."},
      {"no older report in a read-only folder", 0, 0555, 1, "Permission denied."},
      // The folder refuses the temporary file, but the report itself may be
      // written: it is rewritten in place.
      {"writable older report in a read-only folder", 0666, 0555, 0, ""},
      // In a shared folder only the owner may replace a file; another user
      // who may write it rewrites it in place.
      {"someone else's writable report in a sticky folder", 0666, 01777, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string work = dir / "work";
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    WriteFile(work + "/scenario.ini", fault::LargeScenario(2, 1));
    const std::string older = OlderReport(1000);
    if (c.older_mode != 0) {
      WriteFile(work + "/output.htm", older);
      ASSERT_EQ(chmod((work + "/output.htm").c_str(), c.older_mode), 0);
    }
    ASSERT_EQ(chmod(work.c_str(), c.folder_mode), 0);
    std::vector<std::string> reach = *prefix;
    reach.insert(reach.end(), {"sh", "-c", "test -x \"$0\" && test -r \"$1\"", STAFFPLAN_BINARY,
                               work + "/scenario.ini"});
    if (fault::RunBounded("/", reach, kBound).process.exit_status != 0) {
      GTEST_SKIP() << "the unprivileged user cannot reach " << STAFFPLAN_BINARY << " or " << work;
    }
    const Names before = ListDir(work);
    std::vector<std::string> argv = *prefix;
    // Quiet: what the long run says of the scenario is not the point here.
    argv.insert(argv.end(), {STAFFPLAN_BINARY, "-q", "scenario.ini"});
    const fault::BoundedResult run = fault::RunBounded(work, argv, kBound);
    chmod(work.c_str(), 0755);  // so that the folder can be removed
    ASSERT_FALSE(run.hung);
    if (c.status == 0) {
      EXPECT_EQ(run.process.exit_status, 0) << run.process.err;
      EXPECT_EQ(run.process.err, "");
      ExpectWholeReport(work + "/output.htm", c.name);
    } else {
      ExpectFatal(run.process, "EFCreateError",
                  "Cannot create file \"" + RealPath(work) + "/output.htm\". " + c.message, c.name,
                  "this user may not write 'output.htm' there: run staffplan from a folder of your "
                  "own (give the scenario's path from there), or set \"Имя файла\" in the "
                  "scenario to a place you may write");
      if (c.older_mode != 0) {
        ExpectUnchanged(work + "/output.htm", older, c.name);
      }
    }
    EXPECT_EQ(ListDir(work), before);
  }
}

// ---------------------------------------------------------------------------
// A memory limit set for the process's control group.

// A memory control group below our own with the given limit, removed again
// with the object; empty with why set where groups cannot be made here.
class MemoryGroup {
 public:
  static std::unique_ptr<MemoryGroup> Make(uint64_t limit, std::string& why) {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t first = line.find(':'), second = line.find(':', first + 1);
      if (second == std::string::npos) continue;
      const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
      if (controllers.find(",memory,") == std::string::npos) continue;
      const std::string group = "/sys/fs/cgroup/memory" + line.substr(second + 1) +
                                "/staffplan-test-" + std::to_string(getpid());
      if (mkdir(group.c_str(), 0755) != 0) break;
      auto made = std::unique_ptr<MemoryGroup>(new MemoryGroup(group));
      std::ofstream limit_file(group + "/memory.limit_in_bytes");
      limit_file << limit;
      limit_file.close();
      if (limit_file) return made;
      break;
    }
    why = "cannot make a memory control group here";
    return nullptr;
  }
  ~MemoryGroup() { rmdir(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  explicit MemoryGroup(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

TEST(FaultInjection, MemoryLimitOfTheGroupEndsAsOutOfMemory) {
  std::string why;
  const auto group = MemoryGroup::Make(64 << 20, why);
  if (group == nullptr) GTEST_SKIP() << why;
  TempDir dir;
  WriteFile(dir / "output.htm", "older report");
  // Twenty million driver counts need 160 MB for their totals: far beyond
  // the group's limit, well within the machine's memory.
  WriteFile(dir / "scenario.ini", fault::LargeScenario(20000000, 1));
  const std::string enter_group =
      "echo $$ > " + group->path() + "/cgroup.procs && exec " + STAFFPLAN_BINARY + " scenario.ini";
  const fault::BoundedResult run = fault::RunBounded(dir.path(), {"sh", "-c", enter_group}, kBound);
  ASSERT_FALSE(run.hung);
  ExpectFatal(run.process, "EOutOfMemory", "Out of memory.", "a group limit of 64 MB");
  EXPECT_EQ(ReadFile(dir / "output.htm"), "older report");
  EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{"output.htm", "scenario.ini"}));
}

TEST(FaultInjection, UnusableReportNamesCreateNothing) {
  struct Case {
    const char* name;
    const char* file_name;  // UTF-8 value of "Имя файла"
    const char* message;    // {dir} is the folder's full path
  };
  const Case cases[] = {
      {"a folder", "folder", "Cannot create file \"{dir}/folder\". Is a directory."},
      {"a folder given with a slash", "folder/",
       "Cannot create file \"{dir}/folder\". Is a directory."},
      {"a name in a missing folder", "нет/отчет.htm",
       "Cannot create file \"{dir}/нет/отчет.htm\". No such file or directory."},
      {"an empty name", "", "Cannot create file \"\". No such file or directory."},
      // Waiting for a reader could last forever.
      {"a pipe nobody reads", "pipe",
       "Cannot create file \"{dir}/pipe\". No such device or address."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    WriteFile(dir / "scenario.ini",
              fault::LargeScenario(2, 1, {std::string("Имя файла=") + c.file_name}));
    const Names before = ListDir(dir.path());
    const fault::BoundedResult run =
        fault::RunBounded(dir.path(), {STAFFPLAN_BINARY, "scenario.ini"}, kBound);
    ASSERT_FALSE(run.hung);
    std::string message = c.message;
    if (const std::size_t at = message.find("{dir}"); at != std::string::npos) {
      message.replace(at, 5, RealPath(dir.path()));
    }
    ExpectFatal(run.process, "EFCreateError", message, c.name);
    EXPECT_EQ(ListDir(dir.path()), before);
    EXPECT_EQ(ListDir(dir / "folder"), Names{});
  }
}

// ---------------------------------------------------------------------------
// Symbolic links.

TEST(FaultInjection, LinkedReportNameIsWrittenThroughTheLink) {
  struct Link {
    const char* path;    // in the run's folder
    const char* target;  // {dir} is the folder's full path
  };
  struct Case {
    const char* name;
    std::vector<Link> links;
    const char* file_name;  // "Имя файла"
    const char* real;       // the file that receives the report
  };
  const Case cases[] = {
      {"relative link", {{"output.htm", "real.htm"}}, "output.htm", "real.htm"},
      {"absolute link", {{"output.htm", "{dir}/real.htm"}}, "output.htm", "real.htm"},
      {"relative link into another folder",
       {{"output.htm", "other/real.htm"}},
       "output.htm",
       "other/real.htm"},
      {"absolute link into another folder",
       {{"output.htm", "{dir}/other/real.htm"}},
       "output.htm",
       "other/real.htm"},
      // A relative target counts from the link's own folder, not from the
      // current one.
      {"link in a subfolder",
       {{"links/report.htm", "../other/real.htm"}},
       "links/report.htm",
       "other/real.htm"},
      {"chain of links",
       {{"output.htm", "links/hop.htm"}, {"links/hop.htm", "{dir}/other/real.htm"}},
       "output.htm",
       "other/real.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string root = RealPath(dir.path());
    for (const char* folder : {"other", "links"}) {
      ASSERT_EQ(mkdir((dir / folder).c_str(), 0755), 0);
    }
    const std::string real = dir / c.real;
    WriteFile(real, OlderReport(1000));
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    const bool root_user = geteuid() == 0;
    if (root_user) {
      ASSERT_EQ(chown(real.c_str(), 65534, 65534), 0);
    }
    std::vector<std::string> targets;
    for (const Link& link : c.links) {
      std::string target = link.target;
      if (const std::size_t at = target.find("{dir}"); at != std::string::npos) {
        target.replace(at, 5, root);
      }
      ASSERT_EQ(symlink(target.c_str(), (dir / link.path).c_str()), 0) << link.path;
      targets.push_back(target);
    }
    WriteFile(dir / "scenario.ini",
              fault::LargeScenario(3, 2, {std::string("Имя файла=") + c.file_name}));
    const Names before[] = {ListDir(dir.path()), ListDir(dir / "other"), ListDir(dir / "links")};

    const fault::BoundedResult run =
        fault::RunBounded(dir.path(), {STAFFPLAN_BINARY, "-q", "scenario.ini"}, kBound);
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.process.exit_status, 0) << run.process.err;
    EXPECT_EQ(run.process.err, "");
    ExpectWholeReport(real, c.name);
    for (std::size_t i = 0; i < c.links.size(); ++i) {
      const std::string link = dir / c.links[i].path;
      struct stat st;
      ASSERT_EQ(lstat(link.c_str(), &st), 0) << link;
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
      char text[PATH_MAX];
      const ssize_t size = readlink(link.c_str(), text, sizeof text);
      EXPECT_EQ(std::string(text, size > 0 ? static_cast<std::size_t>(size) : 0), targets[i]);
    }
    struct stat st;
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root_user) {
      EXPECT_EQ(st.st_uid, 65534u);
      EXPECT_EQ(st.st_gid, 65534u);
    }
    // Nothing created or left behind in any folder.
    EXPECT_EQ(ListDir(dir.path()), before[0]);
    EXPECT_EQ(ListDir(dir / "other"), before[1]);
    EXPECT_EQ(ListDir(dir / "links"), before[2]);
  }
}

// A scenario whose long run, analysed beside the simulation, needs some
// MiB of its own: under every data-size limit it is either left out with its
// finding or told, and never ends the run, wherever it is analysed. Below some limit the simulation
// itself cannot have its memory and the run ends at once as it always has;
// above it every run must succeed.
TEST(FaultInjection, LongRunBesideTheSimulationNeverEndsTheRun) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's shadow memory does not start under a data limit of a few MiB";
#endif
  std::string entries[3];
  for (int table = 0; table < 3; ++table) {
    for (int value = 0; value < 300; ++value) {
      if (value > 0) entries[table] += '\t';
      entries[table] += std::to_string(value);
      entries[table] += '-';
      entries[table] += std::to_string(1 + (value * 7 + table) % 9);
    }
  }
  TempDir dir;
  WriteFile(dir / "scenario.ini",
            ScenarioText({"Ежедневный спрос=" + entries[0], "Предложение в будни=" + entries[1],
                          "Предложение в выходные=" + entries[2], "Мин водителей=1",
                          "Макс водителей=50", "Расчетных недель=52", "Содержание водителя=100",
                          "Содержание наемника=150", "Невыполненный заказ=500"},
                         {"Выводить таблицы=0"}));
  bool succeeded_before = false;
  // From below the simulation's own need to past where the long run gets a
  // thread of its own beside it.
  for (int mib = 8; mib <= 40; ++mib) {
    SCOPED_TRACE(std::to_string(mib) + " MiB");
    std::remove((dir / "output.htm").c_str());
    const fault::BoundedResult run = fault::RunBounded(
        dir.path(),
        {"prlimit", "--data=" + std::to_string(mib << 20), STAFFPLAN_BINARY, "scenario.ini"},
        kBound);
    ASSERT_FALSE(run.hung);
    if (run.process.exit_status == 0) {
      // The range misses the tables' optimum: the long run, made or left
      // out, is told either way.
      EXPECT_TRUE(run.process.err.find("staffplan: warning: the optimum is ") != std::string::npos ||
                  run.process.err.find("staffplan: warning: the long-run analysis ") !=
                      std::string::npos)
          << run.process.err;
      succeeded_before = true;
      continue;
    }
    EXPECT_FALSE(succeeded_before) << "a run with less memory succeeded\n" << run.process.err;
    EXPECT_EQ(run.process.err.rfind("staffplan: EOutOfMemory: Out of memory.\n", 0), 0u)
        << run.process.err;
    EXPECT_EQ(ListDir(dir.path()), Names{"scenario.ini"});
  }
  EXPECT_TRUE(succeeded_before);
}

// ---------------------------------------------------------------------------
// Signals in the middle of a large report.

// A report of about 200 MB, long enough in the writing to be interrupted.
std::string HugeScenario() {
  return fault::LargeScenario(100, 2000);
}

// Starts the program on dir/scenario.ini and returns it once its temporary
// file for output.htm holds more than a few MB. A run that ends before that
// proves nothing: the older report is put back and the run started again.
// Null, with why set, when no try was caught in the middle.
std::unique_ptr<Child> StartAndCatchMidWrite(const TempDir& dir, const std::string& older,
                                             int ignored_signal, std::string& why) {
  constexpr long long kEnough = 4 << 20;
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto child = std::make_unique<Child>(
        dir.path(), std::vector<std::string>{STAFFPLAN_BINARY, "scenario.ini"}, ignored_signal);
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      for (const std::string& temp : fault::TempFilesFor(dir.path(), "output.htm")) {
        if (fault::FileSize(dir / temp) > kEnough) return child;
      }
      ended = child->Poll();
    }
    if (!ended) {
      why = "no temporary file grew within the bound";
      return nullptr;
    }
    why = "the run ended before it could be caught: status " +
          std::to_string(child->result().exit_status) + " " + child->result().err;
    WriteFile(dir / "output.htm", older);
  }
  return nullptr;
}

// Every signal that ends a run: the older report intact, no temporary file
// left (but after SIGKILL, which nothing can catch), the closing line, and
// the end by the signal itself, as the shell expects.
TEST(FaultInjection, InterruptedRunKeepsTheOlderReport) {
  struct Case {
    int signal;
    bool temp_removed;  // the program cleans up before it ends
  };
  const Case cases[] = {{SIGKILL, false}, {SIGTERM, true}, {SIGINT, true},  {SIGHUP, true},
                        {SIGQUIT, true},  {SIGUSR1, true}, {SIGUSR2, true}, {SIGPIPE, true},
                        {SIGXCPU, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    TempDir dir;
    const std::string older = OlderReport(64 << 10);
    WriteFile(dir / "output.htm", older);
    WriteFile(dir / "scenario.ini", HugeScenario());
    std::string why;
    const std::unique_ptr<Child> child = StartAndCatchMidWrite(dir, older, 0, why);
    ASSERT_TRUE(child) << why;
    child->Signal(c.signal);
    ASSERT_TRUE(child->Wait(kBound)) << "the run did not end after the signal";
    EXPECT_EQ(child->result().signal, c.signal);
    EXPECT_EQ(child->result().out, "");
    ExpectUnchanged(dir / "output.htm", older, strsignal(c.signal));
    const Names temps = fault::TempFilesFor(dir.path(), "output.htm");
    Names names = ListDir(dir.path());
    for (const std::string& temp : temps) names.erase(std::find(names.begin(), names.end(), temp));
    EXPECT_EQ(names, (Names{"output.htm", "scenario.ini"}));
    if (c.temp_removed) {
      EXPECT_EQ(temps, Names{});
      EXPECT_EQ(child->result().err, "staffplan: note: the older report 'output.htm' is kept\n");
    } else {
      EXPECT_LE(temps.size(), 1u);  // named .output.htm.XXXXXX.tmp, so a user can tell
    }
  }
}

// A run started with a signal ignored (nohup, or a background job of a
// script) must not be ended by that signal.
TEST(FaultInjection, SignalIgnoredAtStartStaysIgnored) {
  for (int signal : {SIGHUP, SIGINT, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    const std::string older = OlderReport(1000);
    WriteFile(dir / "output.htm", older);
    WriteFile(dir / "scenario.ini", HugeScenario());
    std::string why;
    const std::unique_ptr<Child> child = StartAndCatchMidWrite(dir, older, signal, why);
    ASSERT_TRUE(child) << why;
    child->Signal(signal);
    ASSERT_TRUE(child->Wait(kLongBound)) << "the run did not end";
    EXPECT_EQ(child->result().signal, 0);
    EXPECT_EQ(child->result().exit_status, 0) << child->result().err;
    ExpectWholeReport(dir / "output.htm", strsignal(signal));
    EXPECT_EQ(ListDir(dir.path()), (Names{"output.htm", "scenario.ini"}));
  }
}

// A file-size limit (ulimit -f) met by the report: one line naming the file
// and the limit, no temporary file, the older report intact, and the end by
// SIGXFSZ as without the program's care.
TEST(FaultInjection, FileSizeLimitIsToldAndCleanedUp) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Names older;  // files there before the run, left as they were
    long long limit;
    std::string told;  // the end of standard error
    bool through_dangling_link = false;  // output.htm leads to made.htm, not there yet
  };
  const Case cases[] = {
      {"the report, beside an older summary",
       {"-q", "scenario.ini", "--summary", "s.csv"},
       {"output.htm", "s.csv"},
       204800,
       "staffplan: error: 'output.htm' meets the file-size limit (ulimit -f) of 204,800 bytes "
       "after 204,800 bytes; the run ends as the limit ends it\n"
       "staffplan: note: the older report 'output.htm' is kept\n"
       "staffplan: note: 's.csv' is kept as it was\n"},
      {"the scenario of --init",
       {"-q", "--init", "new.ini", "--history", "r.csv"},
       {},
       100,
       "staffplan: error: 'new.ini' meets the file-size limit (ulimit -f) of 100 bytes after 100 "
       "bytes; the run ends as the limit ends it\n"
       "staffplan: note: 'new.ini' is not written\n"},
      {"the report, through a link that leads nowhere",
       {"-q", "scenario.ini"},
       {},
       204800,
       "staffplan: note: 'output.htm' holds only the start of this run's file\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string older = OlderReport(1000);
    for (const std::string& name : c.older) WriteFile(dir / name, older);
    WriteFile(dir / "scenario.ini", fault::LargeScenario(20, 200));
    WriteFile(dir / "r.csv", ReadFile(STAFFPLAN_SOURCE_DIR "/examples/history.csv"));
    if (c.through_dangling_link) {
      ASSERT_EQ(symlink("made.htm", (dir / "output.htm").c_str()), 0);
    }
    Names before = ListDir(dir.path());
    if (c.through_dangling_link) {
      before.insert(before.begin(), "made.htm");  // the part written through the link
    }
    std::vector<std::string> argv = {"prlimit", "--fsize=" + std::to_string(c.limit),
                                     STAFFPLAN_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const fault::BoundedResult run = fault::RunBounded(dir.path(), argv, kBound);
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.process.signal, SIGXFSZ) << run.process.err;
    const std::string& err = run.process.err;
    EXPECT_TRUE(err.size() >= c.told.size() &&
                err.compare(err.size() - c.told.size(), c.told.size(), c.told) == 0)
        << err;
    for (const std::string& name : c.older) ExpectUnchanged(dir / name, older, c.name);
    EXPECT_EQ(ListDir(dir.path()), before);
  }
}

// What a run says before it rewrites the report in place.
constexpr const char* kInPlaceWarning =
    "staffplan: warning: 'output.htm' is rewritten in place, since its folder takes no new "
    "file or is shared: if the run fails or is interrupted, the older file is lost\n";

// Where the folder takes no new file, a writable report is rewritten in
// place: the run says so before it starts, and when it cannot finish, that
// the older report is lost, never that it is kept.
TEST(FaultInjection, InPlaceRewriteNeverClaimsTheOlderReportKept) {
  std::string why;
  const auto prefix = fault::AsUnprivileged(why);
  if (!prefix) {
    GTEST_SKIP() << why;
  }
  const std::string warning = kInPlaceWarning;
  const std::string cut =
      "staffplan: note: 'output.htm' is cut short: it was rewritten in place, so the older file "
      "is lost and this run's is incomplete\n";
  for (const bool interrupted : {false, true}) {
    SCOPED_TRACE(interrupted ? "interrupted" : "a full disk");
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string disk = dir / "disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    const std::optional<fault::Tmpfs> mounted =
        interrupted ? std::optional<fault::Tmpfs>() : fault::Tmpfs::Mount(disk, "size=1m", why);
    if (!interrupted && !mounted) {
      GTEST_SKIP() << why;
    }
    // The full disk's report outgrows 1 MB; the interrupted one is large.
    WriteFile(dir / "scenario.ini", interrupted ? HugeScenario() : OutgrowsOneMegabyte());
    ASSERT_EQ(chmod((dir / "scenario.ini").c_str(), 0644), 0);
    WriteFile(disk + "/output.htm", OlderReport(1000));
    ASSERT_EQ(chmod((disk + "/output.htm").c_str(), 0666), 0);
    ASSERT_EQ(chmod(disk.c_str(), 0555), 0);
    std::vector<std::string> argv = *prefix;
    argv.insert(argv.end(), {STAFFPLAN_BINARY, dir / "scenario.ini"});
    ProcessResult result;
    if (interrupted) {
      Child child(disk, argv);
      const auto deadline = std::chrono::steady_clock::now() + kBound;
      while (fault::FileSize(disk + "/output.htm") < (4 << 20) && !child.Poll() &&
             std::chrono::steady_clock::now() < deadline) {
      }
      child.Signal(SIGINT);
      ASSERT_TRUE(child.Wait(kBound));
      result = child.result();
      EXPECT_EQ(result.signal, SIGINT) << result.err;
    } else {
      const fault::BoundedResult run = fault::RunBounded(disk, argv, kBound);
      ASSERT_FALSE(run.hung);
      result = run.process;
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_NE(result.err.find("staffplan: EWriteError: Stream write error.\n"),
                std::string::npos)
          << result.err;
      EXPECT_NE(result.err.find("staffplan: note: writing 'output.htm' failed after "),
                std::string::npos)
          << result.err;
      EXPECT_NE(result.err.find(": no space left on the device\n"), std::string::npos)
          << result.err;
    }
    chmod(disk.c_str(), 0755);
    EXPECT_EQ(result.err.rfind(warning, 0), 0u) << result.err;
    EXPECT_TRUE(result.err.size() >= cut.size() &&
                result.err.compare(result.err.size() - cut.size(), cut.size(), cut) == 0)
        << result.err;
    EXPECT_EQ(result.err.find("kept"), std::string::npos) << result.err;
  }
}

// A report to be rewritten in place is left whole until the run has its
// first byte: a run that fails or is stopped by --strict before then keeps
// it, and says so.
TEST(FaultInjection, InPlaceRewriteLeavesTheOlderReportWholeUntilItsFirstByte) {
  std::string why;
  const auto prefix = fault::AsUnprivileged(why);
  if (!prefix) {
    GTEST_SKIP() << why;
  }
  const std::string warning = kInPlaceWarning;
  const std::string small = ScenarioText(UsableScenarioData());
  struct Case {
    const char* name;
    std::string scenario;
    std::vector<std::string> args;
    std::string tail;  // the end of standard error
  };
  const Case cases[] = {
      {"a summary that cannot be created",
       small,
       {"--summary", "nowhere/s.csv"},
       "No such file or directory.\nstaffplan: note: the older report 'output.htm' is kept\n"},
      {"--strict, on the warning of the rewrite",
       small,
       {"--strict"},
       warning + "staffplan: error: --strict: 1 warning; no file is written\n"},
      // Its weekly tables, megabytes, would reach the file while the days
      // are drawn.
      {"--strict, a report written as the days are drawn",
       ScenarioText(ChangeKeys(ExampleData(), {"Расчетных недель=500"}), {"Выводить таблицы=1"}),
       {"--strict"},
       warning + "staffplan: error: --strict: 1 warning; no file is written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string disk = dir / "disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    WriteFile(dir / "scenario.ini", c.scenario);
    ASSERT_EQ(chmod((dir / "scenario.ini").c_str(), 0644), 0);
    const std::string older = OlderReport(1000);
    WriteFile(disk + "/output.htm", older);
    ASSERT_EQ(chmod((disk + "/output.htm").c_str(), 0666), 0);
    ASSERT_EQ(chmod(disk.c_str(), 0555), 0);
    std::vector<std::string> argv = *prefix;
    argv.insert(argv.end(), {STAFFPLAN_BINARY, dir / "scenario.ini"});
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const fault::BoundedResult run = fault::RunBounded(disk, argv, kBound);
    chmod(disk.c_str(), 0755);
    ASSERT_FALSE(run.hung);
    const std::string& err = run.process.err;
    EXPECT_EQ(run.process.exit_status, 1) << err;
    EXPECT_TRUE(err.size() >= c.tail.size() &&
                err.compare(err.size() - c.tail.size(), c.tail.size(), c.tail) == 0)
        << err;
    ExpectUnchanged(disk + "/output.htm", older, c.name);
  }
}

// In a shared folder (sticky, writable by all) a link to the report that
// another user planted is refused, as the kernel's protected_symlinks
// would, dangling or not; a link of the user's own is followed.
TEST(FaultInjection, LinkPlantedInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "a link owned by another user can only be made here as root";
  }
  std::string why;
  const auto prefix = fault::AsUnprivileged(why);
  if (!prefix) {
    GTEST_SKIP() << why;
  }
  struct Case {
    const char* name;
    bool planted;  // made by another user, not by the one who runs
    bool dangling;
    mode_t folder_mode = 01777;
  };
  const Case cases[] = {
      {"another user's link", true, false},
      {"another user's dangling link", true, true},
      {"the user's own link", false, false},
      // Only a shared folder lets anyone plant a link under another's name.
      {"another user's link, the folder not sticky", true, false, 0777},
      {"another user's link, the folder sticky but not writable by all", true, false, 01775},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string shared = dir / "shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);  // so that the link can be made
    const std::string secret = dir / "secret";
    const std::string older = OlderReport(1000);
    if (!c.dangling) {
      WriteFile(secret, older);
      ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    }
    std::vector<std::string> make_link;
    if (c.planted) make_link = *prefix;
    make_link.insert(make_link.end(), {"ln", "-s", secret, shared + "/output.htm"});
    ASSERT_EQ(fault::RunBounded("/", make_link, kBound).process.exit_status, 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folder_mode), 0);
    WriteFile(dir / "scenario.ini", fault::LargeScenario(2, 1));
    const fault::BoundedResult run =
        fault::RunBounded(shared, {STAFFPLAN_BINARY, "-q", dir / "scenario.ini"}, kBound);
    ASSERT_FALSE(run.hung);
    if (c.planted && c.folder_mode == 01777) {
      ExpectFatal(run.process, "EFCreateError",
                  "Cannot create file \"" + RealPath(shared) + "/output.htm\". It is a symbolic "
                  "link of another user in a shared folder, not followed.",
                  c.name);
      if (c.dangling) {
        EXPECT_FALSE(FileExists(secret));
      } else {
        ExpectUnchanged(secret, older, c.name);
      }
    } else {
      EXPECT_EQ(run.process.exit_status, 0) << run.process.err;
      ExpectWholeReport(secret, c.name);
    }
    EXPECT_EQ(ListDir(shared), Names{"output.htm"});
  }
}

// ---------------------------------------------------------------------------
// Garbled scenario files.

// A few seconds by default; STAFFPLAN_LONG_TESTS=1 draws many more files.
int GarbledRuns() {
  const char* long_tests = std::getenv("STAFFPLAN_LONG_TESTS");
  const bool many = long_tests != nullptr && std::string(long_tests) == "1";
#ifdef __SANITIZE_ADDRESS__
  return many ? 300 : 30;  // each sanitized run starts slowly
#else
  return many ? 3000 : 150;
#endif
}

// What standard error holds: at most one failure line "staffplan: E...",
// the rest diagnostics of the scenario file or of the program.
struct ErrShape {
  int fatal_lines = 0;
  int error_lines = 0;
  std::string malformed;  // the first line of neither kind
};

ErrShape ShapeOf(const std::string& err) {
  ErrShape shape;
  if (!err.empty() && err.back() != '\n') shape.malformed = "(no line end at the end)";
  std::size_t pos = 0;
  while (pos < err.size()) {
    std::size_t end = err.find('\n', pos);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(pos, end - pos);
    pos = end + 1;
    if (line.rfind("staffplan: E", 0) == 0) {
      ++shape.fatal_lines;
      continue;
    }
    std::string rest;
    for (const char* head : {"scenario.ini:", "staffplan:"}) {
      if (line.rfind(head, 0) == 0) rest = line.substr(std::strlen(head));
    }
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits != std::string::npos && digits > 0 && rest[digits] == ':') {
      rest = rest.substr(digits + 1);
    }
    if (rest.rfind(" error: ", 0) == 0) {
      ++shape.error_lines;
    } else if (rest.rfind(" warning: ", 0) != 0 && rest.rfind(" note: ", 0) != 0 &&
               shape.malformed.empty()) {
      shape.malformed = line;
    }
  }
  return shape;
}

// A scenario file to run, and the names its report or note may take.
struct Garbled {
  std::string bytes;
  Names reports;
};

bool IsFatalLine(const std::string& line) {
  return line.rfind("staffplan: E", 0) == 0 && line.size() > 14 && line.back() == '.';
}

// Runs the program on the file in folder and checks only what any run must
// do, whatever the file holds: end by itself with status 0 or 1, never by a
// signal; write nothing to standard output; leave a report (status 0), a
// note (status 1) or a fatal line (status 1, nothing created), and nothing
// else. Returns what went wrong, empty when all is well.
std::string RunGarbled(const std::string& folder, const Garbled& garbled) {
  WriteFile(folder + "/scenario.ini", garbled.bytes);
  const fault::BoundedResult run =
      fault::RunBounded(folder, {STAFFPLAN_BINARY, "scenario.ini"}, milliseconds(10000));
  const ProcessResult& r = run.process;
  std::string wrong;
  auto fail = [&wrong](const std::string& what) { wrong += what + "; "; };
  if (run.hung) fail("hung");
  if (r.signal != 0) fail(std::string("ended by ") + strsignal(r.signal));
  if (r.exit_status != 0 && r.exit_status != 1) fail("status " + std::to_string(r.exit_status));
  if (!r.out.empty()) fail("wrote to standard output");
  const ErrShape shape = ShapeOf(r.err);
  if (!shape.malformed.empty()) fail("standard error has a stray line: " + shape.malformed);
  if (shape.fatal_lines > 1) fail("more than one fatal line: " + r.err);
  const int fatal_lines = shape.fatal_lines;
  for (std::size_t pos = 0; pos < r.err.size();) {
    std::size_t end = r.err.find('\n', pos);
    if (end == std::string::npos) end = r.err.size();
    if (r.err.compare(pos, 12, "staffplan: E") == 0 && !IsFatalLine(r.err.substr(pos, end - pos))) {
      fail("a malformed fatal line: " + r.err);
    }
    pos = end + 1;
  }
  Names reports;
  for (const std::string& name : ListDir(folder)) {
    if (name == "scenario.ini") continue;
    if (std::find(garbled.reports.begin(), garbled.reports.end(), name) == garbled.reports.end()) {
      fail("left '" + name + "' in the folder");
    } else if (IsRegularFile(folder + "/" + name)) {
      reports.push_back(name);
    }
  }
  const std::string report = reports.empty() ? "" : folder + "/" + reports[0];
  if (reports.size() > 1) fail("more than one report");
  if (r.exit_status == 0) {
    if (fatal_lines + shape.error_lines > 0) fail("a successful run reported " + r.err);
    if (report.empty() || Head(report, 7) != "<PRE>\r\n") fail("no report");
  } else if (r.exit_status == 1 && fatal_lines > 0) {
    if (!report.empty()) fail("a run that failed created " + reports[0]);
  } else if (r.exit_status == 1) {
    if (report.empty() || ReadFile(report) != kNote) fail("the note is missing or wrong");
    if (shape.error_lines == 0) fail("a rejected scenario did not say why: " + r.err);
  }
  // The next run starts from a folder holding only its scenario.
  for (const std::string& name : ListDir(folder)) std::remove((folder + "/" + name).c_str());
  return wrong;
}

// Runs make(random) GarbledRuns() times; reports the first faults.
template <typename Make>
void RunMany(Make make) {
  std::mt19937 random(20241215);
  TempDir dir;
  // Every run flushes its file to disk; on a tmpfs that costs nothing, so
  // use one where the machine allows it.
  std::string why;
  ASSERT_EQ(mkdir((dir / "runs").c_str(), 0755), 0);
  const auto mounted = fault::Tmpfs::Mount(dir / "runs", "size=64m", why);
  const std::string folder = dir / "runs";
  const int runs = GarbledRuns();
  int faults = 0;
  for (int run = 0; run < runs && faults < 10; ++run) {
    const Garbled garbled = make(random);
    const std::string wrong = RunGarbled(folder, garbled);
    if (!wrong.empty()) {
      ++faults;
      std::string shown;
      for (unsigned char byte : garbled.bytes.substr(0, 600)) {
        char hex[5];
        std::snprintf(hex, sizeof hex, byte >= 32 && byte < 127 && byte != '\\' ? "%c" : "\\x%02X",
                      byte);
        shown += hex;
      }
      ADD_FAILURE() << "run " << run << ": " << wrong << "\ninput: " << shown;
    }
  }
}

TEST(FaultInjection, RandomBytesNeverCrashHangOrStray) {
  RunMany([](std::mt19937& random) {
    static const std::string kMarks[] = {"", "", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    // Half the files lean on the bytes that the reader gives a meaning.
    static const std::string kTelling = "[]=-\t\r\n ;\"'$xX0123456789";
    const bool telling = random() % 2 == 0;
    std::string bytes = kMarks[random() % std::size(kMarks)];
    const std::size_t size = random() % 2048;
    for (std::size_t i = 0; i < size; ++i) {
      bytes += telling && random() % 4 != 0 ? kTelling[random() % kTelling.size()]
                                            : static_cast<char>(random() & 0xFF);
    }
    // No file of bytes drawn at random names its report.
    return Garbled{bytes, {"output.htm"}};
  });
}

// A small valid scenario: 1 to 4 entries a table, 2 to 5 driver counts, 1 to
// 3 weeks, in windows-1251 or UTF-8. Its options come first, in a head that
// is not changed, so that the report's name stays known; the [DATA] section
// follows in the body.
struct Draft {
  std::string head;
  std::string body;
  Names reports;
};

Draft SmallScenario(std::mt19937& random) {
  auto pick = [&random](int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  };
  auto table = [&](int most) {
    std::string text;
    const int entries = pick(1, 4);
    for (int i = 0; i < entries; ++i) {
      if (i > 0) text += '\t';
      text += std::to_string(pick(0, most)) + "-" + std::to_string(pick(entries == 1 ? 2 : 1, 5));
    }
    return text;
  };
  const int min = pick(-3, 10);
  const std::vector<std::string> data = {
      "[DATA]",
      "Ежедневный спрос=" + table(30),
      "Предложение в будни=" + table(6),
      "Предложение в выходные=" + table(4),
      "Мин водителей=" + std::to_string(min),
      "Макс водителей=" + std::to_string(min + pick(1, 4)),
      "Расчетных недель=" + std::to_string(pick(1, 3)),
      "Содержание водителя=" + std::to_string(pick(0, 100)),
      "Содержание наемника=" + std::to_string(pick(0, 100)),
      "Невыполненный заказ=" + std::to_string(pick(0, 300)),
  };
  std::vector<std::string> options;
  if (pick(0, 2) > 0) options.push_back("Выводить таблицы=" + std::to_string(pick(0, 1)));
  const bool named = pick(0, 1) > 0;
  if (named) options.push_back("Имя файла=отчет.htm");
  if (!options.empty()) options.insert(options.begin(), "[OPTIONS]");
  Draft draft;
  draft.reports = {named ? "отчет.htm" : "output.htm"};
  if (pick(0, 3) > 0) {
    for (const std::string& line : options) draft.head += Cp(line) + "\r\n";
    for (const std::string& line : data) draft.body += Cp(line) + "\r\n";
    return draft;
  }
  const bool marked = pick(0, 1) > 0;
  if (marked) draft.head = "\xEF\xBB\xBF";
  for (const std::string& line : options) draft.head += line + "\n";
  for (const std::string& line : data) draft.body += line + "\n";
  // Without the mark, a change that breaks the UTF-8 makes the file read as
  // windows-1251, where the name's key is not found.
  if (named && !marked) draft.reports.push_back("output.htm");
  return draft;
}

// Applies one random change to text.
void Mutate(std::string& text, std::mt19937& random) {
  static const std::string kHuge[] = {
      "2147483647", "2147483648", "-2147483648", "4294967295",  "99999999999999999999",
      "0xFFFFFFFF", "$7FFFFFFF",  "-$80000000",  "0x100000000", "-0"};
  auto at = [&](std::size_t size) { return size == 0 ? 0 : random() % size; };
  auto random_bytes = [&](std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(random() & 0xFF);
    return bytes;
  };
  // Offsets of the line starts, and the digit runs.
  std::vector<std::size_t> lines = {0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i + 1 < text.size()) lines.push_back(i + 1);
  }
  auto line_end = [&text](std::size_t start) {
    const std::size_t end = text.find('\n', start);
    return end == std::string::npos ? text.size() : end + 1;
  };
  auto digit_run = [&text](std::size_t pos, std::size_t& begin, std::size_t& end) {
    begin = end = pos;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  };
  std::vector<std::size_t> digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) digits.push_back(i);
  }
  switch (random() % 9) {
    case 0:  // flip one bit
      if (!text.empty()) text[at(text.size())] ^= static_cast<char>(1 << (random() % 8));
      break;
    case 1:  // replace a byte
      if (!text.empty()) text[at(text.size())] = static_cast<char>(random() & 0xFF);
      break;
    case 2:  // insert a run of bytes
      text.insert(at(text.size() + 1), random_bytes(1 + random() % 16));
      break;
    case 3:  // delete a run of bytes
      if (!text.empty()) text.erase(at(text.size()), 1 + random() % 16);
      break;
    case 4: {  // duplicate a line
      const std::size_t start = lines[at(lines.size())];
      text.insert(start, text.substr(start, line_end(start) - start));
      break;
    }
    case 5: {  // swap two lines
      const std::size_t a = lines[at(lines.size())];
      const std::size_t b = lines[at(lines.size())];
      if (a == b) break;
      const std::size_t first = std::min(a, b), second = std::max(a, b);
      const std::string one = text.substr(first, line_end(first) - first);
      const std::string two = text.substr(second, line_end(second) - second);
      text.replace(second, two.size(), one);
      text.replace(first, one.size(), two);
      break;
    }
    case 6: {  // letters for the digits of a number
      if (digits.empty()) break;
      std::size_t begin, end;
      digit_run(digits[at(digits.size())], begin, end);
      for (std::size_t i = begin; i < end; ++i) text[i] = static_cast<char>('a' + random() % 26);
      break;
    }
    case 7: {  // a huge number for a small one
      if (digits.empty()) break;
      std::size_t begin, end;
      digit_run(digits[at(digits.size())], begin, end);
      text.replace(begin, end - begin, kHuge[at(std::size(kHuge))]);
      break;
    }
    case 8: {  // the table separators in odd places
      static const char kMarks[] = {'\t', '-', '=', '[', ']', '\n', '\r', '"', ';', ' ', '\0'};
      text.insert(at(text.size() + 1), 1, kMarks[at(sizeof kMarks)]);
      break;
    }
  }
}

TEST(FaultInjection, MutatedScenariosNeverCrashHangOrStray) {
  RunMany([](std::mt19937& random) {
    Draft draft = SmallScenario(random);
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) Mutate(draft.body, random);
    return Garbled{draft.head + draft.body, draft.reports};
  });
}

}  // namespace

// Helpers for running the built program under hostile conditions: a child
// process that can be watched, signalled and waited for with a bound, a
// small file system mounted for one test, and another user to run as.
#ifndef STAFFPLAN_TESTS_FAULT_UTIL_H_
#define STAFFPLAN_TESTS_FAULT_UTIL_H_

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "test_util.h"

namespace fault {

using std::chrono::milliseconds;

// The process runner lives with the other test helpers.
using ::Child;

struct BoundedResult {
  ProcessResult process;
  bool hung = false;  // still running after the bound, then killed
};

// Runs argv in cwd; a run that outlasts bound is killed and marked hung.
BoundedResult RunBounded(const std::string& cwd, const std::vector<std::string>& argv,
                         milliseconds bound);

// A tmpfs mounted on an existing empty folder for the life of the object,
// with the given mount options ("size=1m", "size=1m,nr_inodes=2").
class Tmpfs {
 public:
  // Empty when the machine does not let us mount; why is then set.
  static std::optional<Tmpfs> Mount(const std::string& folder, const std::string& options,
                                    std::string& why);
  Tmpfs(Tmpfs&& other) noexcept;
  Tmpfs& operator=(Tmpfs&&) = delete;
  ~Tmpfs();

 private:
  explicit Tmpfs(std::string folder) : folder_(std::move(folder)) {}
  std::string folder_;
};

// The words that run a command as an unprivileged user: nothing when we are
// not root, else setpriv (or runuser) dropping to nobody. Empty with why set
// when no such user or tool is at hand.
std::optional<std::vector<std::string>> AsUnprivileged(std::string& why);

// Names in the folder of the form ".<name>.XXXXXX.tmp" that the program
// gives its temporary file for the report <name>.
std::vector<std::string> TempFilesFor(const std::string& folder, const std::string& name);
// Any name in the folder that looks like a temporary file of the program.
std::vector<std::string> AnyTempFiles(const std::string& folder);

// Size of a file, or -1 when it does not exist.
long long FileSize(const std::string& path);

// An accepted scenario with driver counts 1..counts, weeks weeks, weekly
// tables shown, and the given [OPTIONS] lines added (UTF-8 "key=value").
// Its report grows by about 1 KB a week and driver count.
std::string LargeScenario(int counts, int weeks, const std::vector<std::string>& options = {});

}  // namespace fault

#endif  // STAFFPLAN_TESTS_FAULT_UTIL_H_

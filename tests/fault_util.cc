/*
 * Runs child processes under a time limit, keeps a tmpfs mounted while an object lives, works out
 * how to drop root, finds leftover temporary files and builds large scenarios. When the machine
 * refuses a mount or a change of user, the caller gets an empty optional and the reason in why, so
 * it can tell that from a failure of the tested program. AsUnprivileged looks for a tool with
 * FindInPath and then tries it through RunBounded; TempFilesFor and AnyTempFiles share
 * IsTempSuffix.
 */
#include "fault_util.h"

#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fault {

namespace {

bool IsTempSuffix(const std::string& name, std::size_t at) {
  // "XXXXXX.tmp" from at to the end of name.
  if (name.size() != at + 10 || name.compare(at + 6, 4, ".tmp") != 0) return false;
  for (std::size_t i = at; i < at + 6; ++i) {
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return false;
  }
  return true;
}

std::string FindInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/sbin:/usr/bin:/sbin:/bin";
  // The system folders are searched even when PATH leaves them out, as an ordinary user's may do
  // with sbin; entries of PATH still come first.
  dirs += ":/usr/sbin:/usr/bin:/sbin:/bin";
  std::size_t pos = 0;
  while (pos <= dirs.size()) {
    std::size_t end = dirs.find(':', pos);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(pos, end - pos) + "/" + program;
    // end > pos skips empty entries, as in "a::b", which would otherwise become "/" + program.
    if (end > pos && access(candidate.c_str(), X_OK) == 0) return candidate;
    pos = end + 1;
  }
  return "";
}

}  // namespace

BoundedResult RunBounded(const std::string& cwd, const std::vector<std::string>& argv,
                         milliseconds bound) {
  Child child(cwd, argv);
  BoundedResult result;
  if (!child.Wait(bound)) {
    result.hung = true;
    // SIGKILL cannot be caught, so a second bounded Wait is enough to let the child end before its
    // result is read.
    child.Signal(SIGKILL);
    child.Wait(milliseconds(10000));
  }
  result.process = child.result();
  return result;
}

std::optional<Tmpfs> Tmpfs::Mount(const std::string& folder, const std::string& options,
                                  std::string& why) {
  if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    why = "cannot mount a tmpfs here (" + std::string(std::strerror(errno)) +
          "); mounting needs root or CAP_SYS_ADMIN";
    return std::nullopt;
  }
  return Tmpfs(folder);
}

Tmpfs::Tmpfs(Tmpfs&& other) noexcept : folder_(std::move(other.folder_)) {
  // A moved-from string has no promised value; clearing it makes the old object's destructor do
  // nothing, so the folder is not unmounted twice.
  other.folder_.clear();
}

Tmpfs::~Tmpfs() {
  if (folder_.empty()) return;
  // A plain unmount fails while a file there is still open; MNT_DETACH then takes the mount out of
  // the tree at once and frees it when the last use ends.
  if (umount2(folder_.c_str(), 0) != 0) umount2(folder_.c_str(), MNT_DETACH);
}

std::optional<std::vector<std::string>> AsUnprivileged(std::string& why) {
  // An empty prefix means the command can run as it is, unlike nullopt, which means there is no
  // way to drop root.
  if (geteuid() != 0) return std::vector<std::string>{};
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) {
    why = "running as root and there is no user 'nobody' to drop to";
    return std::nullopt;
  }
  std::vector<std::string> prefix;
  if (const std::string setpriv = FindInPath("setpriv"); !setpriv.empty()) {
    prefix = {setpriv, "--reuid=" + std::to_string(nobody->pw_uid),
              "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
  } else if (const std::string runuser = FindInPath("runuser"); !runuser.empty()) {
    prefix = {runuser, "-u", "nobody", "--"};
  } else {
    why = "running as root and neither setpriv nor runuser is installed";
    return std::nullopt;
  }
  // An installed tool may still be refused the change of user, in a container for example, so the
  // prefix is first tried on a harmless command.
  std::vector<std::string> probe = prefix;
  probe.push_back("true");
  const BoundedResult r = RunBounded("/", probe, milliseconds(10000));
  if (r.hung || r.process.exit_status != 0) {
    why = "cannot drop to user nobody: " + r.process.err;
    return std::nullopt;
  }
  return prefix;
}

std::vector<std::string> TempFilesFor(const std::string& folder, const std::string& name) {
  std::vector<std::string> found;
  const std::string head = "." + name + ".";
  for (const std::string& entry : ListDir(folder)) {
    // For the name "a.html" head has 8 characters, so ".a.html.Ab12Cd.tmp" matches with 8 + 10 =
    // 18.
    if (entry.compare(0, head.size(), head) == 0 && IsTempSuffix(entry, head.size())) {
      found.push_back(entry);
    }
  }
  return found;
}

std::vector<std::string> AnyTempFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& entry : ListDir(folder)) {
    // The shortest match is ".a.Ab12Cd.tmp", 13 characters with the second dot at 13 - 11 = 2; the
    // size test also keeps the subtractions from wrapping.
    if (entry.size() >= 13 && entry[0] == '.' && entry[entry.size() - 11] == '.' &&
        IsTempSuffix(entry, entry.size() - 10)) {
      found.push_back(entry);
    }
  }
  return found;
}

long long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::string LargeScenario(int counts, int weeks, const std::vector<std::string>& options) {
  std::vector<std::string> all_options = {"Выводить таблицы=1"};
  all_options.insert(all_options.end(), options.begin(), options.end());
  // Driver counts start at 1, so counts = 20 and weeks = 50 ask for 20 * 50 = 1000 weekly tables.
  return ScenarioText(
      {"Ежедневный спрос=10-2\t11-3\t12-5", "Предложение в будни=0-1\t1-2",
       "Предложение в выходные=0-3\t1-1", "Мин водителей=1",
       "Макс водителей=" + std::to_string(counts), "Расчетных недель=" + std::to_string(weeks),
       "Содержание водителя=10", "Содержание наемника=15", "Невыполненный заказ=50"},
      all_options);
}

}  // namespace fault

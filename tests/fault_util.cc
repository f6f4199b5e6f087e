#include "fault_util.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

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
  dirs += ":/usr/sbin:/usr/bin:/sbin:/bin";
  std::size_t pos = 0;
  while (pos <= dirs.size()) {
    std::size_t end = dirs.find(':', pos);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(pos, end - pos) + "/" + program;
    if (end > pos && access(candidate.c_str(), X_OK) == 0) return candidate;
    pos = end + 1;
  }
  return "";
}

}  // namespace

Child::Child(const std::string& cwd, const std::vector<std::string>& argv, int ignored_signal) {
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, SIG_DFL);
    if (ignored_signal != 0) std::signal(ignored_signal, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dup2(null_fd, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  fds_[0] = out_pipe[0];
  fds_[1] = err_pipe[0];
  for (int fd : fds_) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

Child::~Child() {
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : fds_) {
    if (fd >= 0) close(fd);
  }
}

bool Child::Poll() {
  std::string* sinks[2] = {&result_.out, &result_.err};
  char buffer[65536];
  for (int i = 0; i < 2; ++i) {
    while (fds_[i] >= 0) {
      const ssize_t got = read(fds_[i], buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        break;
      } else {
        close(fds_[i]);
        fds_[i] = -1;
      }
    }
  }
  if (!reaped_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      if (WIFEXITED(status)) result_.exit_status = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
    }
  }
  return reaped_ && fds_[0] < 0 && fds_[1] < 0;
}

bool Child::Wait(milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!Poll()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollfd fds[2];
    nfds_t count = 0;
    for (int fd : fds_) {
      if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
    }
    if (count > 0) {
      poll(fds, count, 5);
    } else {
      std::this_thread::sleep_for(milliseconds(1));
    }
  }
  return true;
}

void Child::Signal(int signal) {
  if (!reaped_) kill(pid_, signal);
}

BoundedResult RunBounded(const std::string& cwd, const std::vector<std::string>& argv,
                         milliseconds bound) {
  Child child(cwd, argv);
  BoundedResult result;
  if (!child.Wait(bound)) {
    result.hung = true;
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
  other.folder_.clear();
}

Tmpfs::~Tmpfs() {
  if (folder_.empty()) return;
  if (umount2(folder_.c_str(), 0) != 0) umount2(folder_.c_str(), MNT_DETACH);
}

std::optional<std::vector<std::string>> AsUnprivileged(std::string& why) {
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
    if (entry.compare(0, head.size(), head) == 0 && IsTempSuffix(entry, head.size())) {
      found.push_back(entry);
    }
  }
  return found;
}

std::vector<std::string> AnyTempFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& entry : ListDir(folder)) {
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
  return ScenarioText(
      {"Ежедневный спрос=10-2\t11-3\t12-5", "Предложение в будни=0-1\t1-2",
       "Предложение в выходные=0-3\t1-1", "Мин водителей=1",
       "Макс водителей=" + std::to_string(counts), "Расчетных недель=" + std::to_string(weeks),
       "Содержание водителя=10", "Содержание наемника=15", "Невыполненный заказ=50"},
      all_options);
}

}  // namespace fault

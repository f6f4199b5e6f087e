/*
 * Gives the tests temporary folders, file access, child processes and scenario texts. The process
 * helpers all go through Child, which forks in its constructor and then gathers output and exit
 * status in Poll; Wait repeats Poll until the child is done. The scenario helpers work on UTF-8
 * "key=value" lines, which ChangeKeys can alter before ScenarioText converts them to windows-1251.
 */
#include "test_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/cp1251.h"
#include "platform/failure.h"

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/staffplan-test-XXXXXX";
  // mkdtemp writes the name it chose over the X characters, so pattern holds the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code does not report a failed removal by throwing, which in a
  // destructor would end the program.
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // This catches a failed open too, since writing to a stream that did not open leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  // access follows links, so a link whose target is gone counts as missing.
  return access(path.c_str(), F_OK) == 0;
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string out = real;
  std::free(real);
  return out;
}

std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator gives entries in no set order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

Child::Child(const std::string& cwd, const std::vector<std::string>& argv, int ignored_signal,
             const std::vector<std::string>& locale) {
  // Made before the fork: the child of a process with threads may not allocate.
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry = *variable;
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name != "LANGUAGE" && name != "LC_ALL" && name != "LC_MESSAGES" && name != "LC_CTYPE" &&
        name != "LANG") {
      environment.emplace_back(entry);
    }
  }
  environment.insert(environment.end(), locale.begin(), locale.end());
  std::vector<char*> envp;
  // The pointers are taken only once environment is complete, because growing the vector can move
  // its strings.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int out_pipe[2], err_pipe[2];
  // Close-on-exec keeps the pipe ends out of other programs started meanwhile, where an open write
  // end would hold back the end of output. The copies dup2 makes for 1 and 2 do not carry the
  // flag.
  if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Every signal that ends a run as it would from a terminal, whatever
    // the suite was started with (a background job ignores SIGINT and
    // SIGQUIT); no core file for the signals that would write one.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ}) {
      std::signal(signal, SIG_DFL);
    }
    const struct rlimit no_core {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // This comes after the loop, which would otherwise set the signal back to its default. An
    // ignored signal stays ignored across exec.
    if (ignored_signal != 0) std::signal(ignored_signal, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask also survives exec, so one blocked in the test runner would stay blocked in
    // the program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dup2(null_fd, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    execvpe(args[0], args.data(), envp.data());
    // _exit leaves out the exit handlers and stream buffers copied from the parent. A failed chdir
    // or exec thus shows up as status 127.
    _exit(127);
  }
  // While the parent held a write end, read would never report the end of output and Poll would
  // never return true.
  close(out_pipe[1]);
  close(err_pipe[1]);
  fds_[0] = out_pipe[0];
  fds_[1] = err_pipe[0];
  // Only the read ends become non-blocking; the child's writes still wait when a pipe is full.
  for (int fd : fds_) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

Child::~Child() {
  if (!reaped_) {
    // Until it is reaped, the pid still belongs to this child even if it has ended, so the kill
    // cannot hit another process.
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
        // The pipe is empty for now or the read was interrupted; the next Poll goes on from here.
        break;
      } else {
        // Zero bytes mean that every write end is closed. Setting -1 keeps the descriptor from
        // being read or closed again.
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
  // An ended child is not enough: output may still be unread, or a process it started may hold a
  // pipe open.
  return reaped_ && fds_[0] < 0 && fds_[1] < 0;
}

bool Child::Wait(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // Poll runs before the deadline is checked, so even a bound of zero collects what is ready.
  while (!Poll()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollfd fds[2];
    nfds_t count = 0;
    for (int fd : fds_) {
      if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
    }
    if (count > 0) {
      // The 5 ms limit brings the loop back to the deadline and to waitpid even when no output
      // arrives.
      poll(fds, count, 5);
    } else {
      // Both pipes are closed but the child has not been reaped, so there is nothing to poll on.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

void Child::Signal(int signal) {
  // Once the child is reaped, the system may give its pid to another process.
  if (!reaped_) kill(pid_, signal);
}

void ExitOnWriteErrorUnderSizeLimit(uint64_t bytes, const std::function<void()>& action) {
  // By default SIGXFSZ would end the process; ignored, it lets the write fail with an error that
  // action can report.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  // Status 2 tells a limit that could not be set from both outcomes of action.
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
  try {
    action();
  } catch (const WriteError&) {
    std::_Exit(0);
  }
  std::_Exit(1);
}

static ProcessResult RunProcessInLocale(const std::string& cwd,
                                        const std::vector<std::string>& argv,
                                        const std::vector<std::string>& locale) {
  Child child(cwd, argv, 0, locale);
  // The hour is no time limit: the loop waits again until the child has ended.
  while (!child.Wait(std::chrono::hours(1))) {
  }
  return child.result();
}

ProcessResult RunProcess(const std::string& cwd, const std::vector<std::string>& argv) {
  return RunProcessInLocale(cwd, argv, {"LANG=C"});
}

ProcessResult RunStaffplanInLocale(const std::string& cwd, const std::vector<std::string>& args,
                                   const std::vector<std::string>& locale) {
  std::vector<std::string> argv = {STAFFPLAN_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcessInLocale(cwd, argv, locale);
}

ProcessResult RunStaffplan(const std::string& cwd, const std::vector<std::string>& args) {
  return RunStaffplanInLocale(cwd, args, {"LANG=C"});
}

std::string Cp(std::string_view utf8) {
  return cp1251::FromUtf8(utf8);
}

std::string Utf16Units(std::u16string_view units, bool big_endian) {
  std::string bytes;
  for (char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // The unit 0x0416 gives the bytes 04 16 in big-endian order and 16 04 in little-endian.
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

// Written apart from the code under test, so that a fixture does not
// inherit a fault of the decoder it is meant to check.
std::string Utf16(std::string_view utf8, bool big_endian) {
  std::u16string units;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The shifted mask keeps the lead byte's payload. For я, D1 8F, extra is 1 and the mask 0x1F,
    // leaving 0x11; the loop then makes 0x11 << 6 | 0x0F = 0x44F.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    if (cp >= 0x10000) {
      // Code points beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
      // gives D83D and DE00.
      cp -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (cp >> 10));
      units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
  }
  return Utf16Units(units, big_endian);
}

std::vector<std::string> ExampleData() {
  return {
      "Ежедневный спрос=10-2\t11-3\t12-5\t13-8\t14-11\t15-14\t16-16\t17-17\t18-16\t19-14\t"
      "20-11\t21-8\t22-6\t23-4\t24-3\t25-2",
      "Предложение в будни=0-5\t1-10\t2-20\t3-25\t4-20\t5-12\t6-8",
      "Предложение в выходные=0-30\t1-35\t2-20\t3-10\t4-5",
      "Мин водителей=8",
      "Макс водителей=20",
      "Расчетных недель=52",
      "Содержание водителя=2500",
      "Содержание наемника=3500",
      "Невыполненный заказ=5000"};
}

std::vector<std::string> UsableScenarioData() {
  return {"Ежедневный спрос=10-2\t11-3\t12-5",
          "Предложение в будни=0-1\t1-2",
          "Предложение в выходные=0-3\t1-1",
          "Мин водителей=3",
          "Макс водителей=5",
          "Расчетных недель=4",
          "Содержание водителя=50",
          "Содержание наемника=15",
          "Невыполненный заказ=50"};
}

std::vector<std::string> ChangeKeys(std::vector<std::string> lines,
                                    const std::vector<std::string>& changes) {
  for (const std::string& change : changes) {
    // Without "=" find returns npos and key is the whole change, which the size comparison below
    // takes as a removal. "key=" is longer than its key, so it sets an empty value instead.
    const std::string key = change.substr(0, change.find('='));
    for (auto it = lines.begin(); it != lines.end(); ++it) {
      // Comparing with the "=" keeps a key from matching a longer one that begins the same way. A
      // key found in no line changes nothing; it is not added.
      if (it->compare(0, key.size() + 1, key + "=") != 0) continue;
      if (key.size() == change.size()) {
        lines.erase(it);
      } else {
        *it = change;
      }
      // Only the first match is changed, and after erase the iterator may not be used again.
      break;
    }
  }
  return lines;
}

std::string RareDayScenario() {
  return ScenarioText(
      {"Ежедневный спрос=19-30\t20-40\t21-29\t30-1", "Предложение в будни=0-50\t1-50",
       "Предложение в выходные=0-1\t1-1", "Мин водителей=10", "Макс водителей=40",
       "Расчетных недель=26", "Содержание водителя=2500", "Содержание наемника=3500",
       "Невыполненный заказ=400000"},
      {"Выводить таблицы=0", "Имя файла=output.htm"});
}

std::string ScenarioText(const std::vector<std::string>& data_lines,
                         const std::vector<std::string>& option_lines) {
  std::string text = "[DATA]\r\n";
  // Only these lines need converting; section names and line ends are ASCII, which has the same
  // bytes in windows-1251.
  for (const std::string& line : data_lines) text += Cp(line) + "\r\n";
  if (!option_lines.empty()) {
    text += "[OPTIONS]\r\n";
    for (const std::string& line : option_lines) text += Cp(line) + "\r\n";
  }
  return text;
}

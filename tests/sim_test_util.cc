#include "sim_test_util.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace {

// Exit status of the child when it cannot ask to be traced.
constexpr int kNoTrace = 125;

// VmHWM of a process, 0 when unknown.
uint64_t PeakOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string name;
  while (in >> name) {
    if (name == "VmHWM:") {
      uint64_t kib = 0;
      in >> kib;
      return kib * 1024;
    }
    in.ignore(4096, '\n');
  }
  return 0;
}

pid_t WaitFor(pid_t pid, int& status, rusage* usage) {
  for (;;) {
    const pid_t got = wait4(pid, &status, 0, usage);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Follows a traced child from its first stop to its end: the peak is read
// when it stops on the way out, while its memory still exists.
void Follow(pid_t pid, int& status, MeasuredRun& run, rusage& usage) {
  bool options_set = false;
  while (WIFSTOPPED(status)) {
    int deliver = 0;
    if (!options_set) {  // the stop after the first exec
      const intptr_t options = PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(options));
      options_set = true;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      run.peak_rss = PeakOf(pid);
    } else if (status >> 16 == 0) {
      deliver = WSTOPSIG(status);  // a signal for the program: pass it on
    }
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(deliver)));
    if (WaitFor(pid, status, &usage) < 0) throw std::runtime_error("wait4 failed");
  }
}

// Starts the program, traced where trace is set, and waits for its end.
MeasuredRun Launch(const std::string& cwd, std::vector<char*>& argv, std::vector<char*>& env,
                   bool trace) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    if (trace && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNoTrace);
    execve(argv[0], argv.data(), env.data());
    _exit(127);
  }
  MeasuredRun run;
  int status = 0;
  rusage usage{};
  if (WaitFor(pid, status, &usage) < 0) throw std::runtime_error("wait4 failed");
  Follow(pid, status, run, usage);
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.waited_max_rss = static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // ru_maxrss is in KiB
  return run;
}

}  // namespace

MeasuredRun RunStaffplanMeasured(const std::string& cwd, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {STAFFPLAN_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> arg_pointers;
  for (std::string& arg : argv) arg_pointers.push_back(arg.data());
  arg_pointers.push_back(nullptr);
  // The leak checker of a sanitized build traces the process itself, which
  // a traced process cannot allow.
  std::vector<std::string> env;
  std::string asan_options = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0) {
      asan_options = std::string(*e) + ":detect_leaks=0";
    } else {
      env.emplace_back(*e);
    }
  }
  env.push_back(asan_options);
  std::vector<char*> env_pointers;
  for (std::string& entry : env) env_pointers.push_back(entry.data());
  env_pointers.push_back(nullptr);

  MeasuredRun run = Launch(cwd, arg_pointers, env_pointers, true);
  if (run.exit_status == kNoTrace && run.peak_rss == 0) {
    run = Launch(cwd, arg_pointers, env_pointers, false);
  }
  return run;
}

#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/interrupt.h"
#include "platform/output_ledger.h"
#include "platform/process.h"

namespace {

// The signals whose default is to end the process, and that a user or the
// system sends to end a run (SIGXFSZ is the file-size limit, told as a
// write failure instead).
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                  SIGUSR1, SIGUSR2, SIGPIPE, SIGXCPU};

// PrepareProcess ignores SIGPIPE, so whether the run was started with it
// ignored is taken before.
bool g_pipe_ignored_at_start = false;
bool g_size_limit_ignored_at_start = false;

void OnEndingSignal(int signal, siginfo_t* info, void* /*context*/) {
  // A broken pipe that the process's own write raised comes back from that
  // write as EPIPE, a write error; only one sent by another process ends
  // the run.
  if (signal == SIGPIPE && info != nullptr && info->si_pid == getpid()) return;
  if (!MayEndBySignal(signal)) return;
  RunInterruptActions();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

bool IgnoredAtStart(int signal) {
  if (signal == SIGPIPE) return g_pipe_ignored_at_start;
  struct sigaction current;
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void InstallInterruptHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kEndingSignals) {
    // A signal the run was started with ignored (nohup, a background job of
    // a script) stays ignored.
    if (IgnoredAtStart(signal)) continue;
    struct sigaction action {};
    action.sa_sigaction = OnEndingSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void PrepareProcess() {
  static bool prepared = false;
  if (!prepared) {
    struct sigaction current;
    g_pipe_ignored_at_start =
        sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    g_size_limit_ignored_at_start =
        sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
    prepared = true;
  }
  std::signal(SIGPIPE, SIG_IGN);
  // Past the file-size limit a write then fails with EFBIG, and the run
  // can say which file met the limit before it ends as the limit ends it.
  std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<uint64_t> FileSizeLimit() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<uint64_t>(limit.rlim_cur);
}

bool FileSizeLimitEndsTheRun() {
  return !g_size_limit_ignored_at_start;
}

void EndAsTheFileSizeLimitDoes() noexcept {
  std::signal(SIGXFSZ, SIG_DFL);
  std::raise(SIGXFSZ);
  _exit(128 + SIGXFSZ);
}

bool StderrIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

int StderrColumns() {
  struct winsize size {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void WriteStderr(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = write(STDERR_FILENO, bytes.data(), bytes.size());
    // Interrupted before anything was written: the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/process.h"

void PrepareProcess() {
  std::signal(SIGPIPE, SIG_IGN);
}

bool StderrIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

void WriteStderr(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = write(STDERR_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

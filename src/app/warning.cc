#include "app/warning.h"

#include <unistd.h>

#include <string>

void WriteToStderr(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = write(STDERR_FILENO, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void Warn(std::string_view message) noexcept {
  try {
    WriteToStderr("staffplan: warning: " + std::string(message) + "\n");
  } catch (...) {
    // no memory for the line: a warning is not worth a failure
  }
}

#include <unistd.h>

#include "platform/fatal.h"

void ReportFatal(std::string_view class_name, std::string_view message,
                 const void* /*raised_at*/) noexcept {
  try {
    const std::string line = FatalReportLine(class_name, message);
    std::string_view rest = line;
    while (!rest.empty()) {
      const ssize_t written = write(STDERR_FILENO, rest.data(), rest.size());
      if (written <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
  } catch (...) {
    constexpr char kFallback[] = "staffplan: Out of memory.\n";
    (void)!write(STDERR_FILENO, kFallback, sizeof kFallback - 1);
  }
}

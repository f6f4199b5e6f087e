#include "platform/fatal.h"

#include <unistd.h>

#include "platform/cp1251.h"

std::string FatalReportLine(std::string_view class_name, std::string_view message) {
  std::string line = "staffplan: ";
  line += class_name;
  line += ": ";
  line += cp1251::ToUtf8(message);
  if (!message.empty() && message.back() != '.') line += '.';
  line += '\n';
  return line;
}

void ReportFatal(std::string_view class_name, std::string_view message) noexcept {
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

#include "platform/file_check.h"

#include <cerrno>
#include <cstring>

#include "platform/env.h"

std::string WhyUnreadable(const std::string& path) {
  if (path.empty()) return std::strerror(ENOENT);
  // One byte read tells what opening alone would not: a folder opens for
  // reading, and reading it is what fails.
  std::string first;
  const int error = DefaultEnv().ReadFile(path, 1, &first);
  return error == 0 ? std::string() : std::strerror(error);
}

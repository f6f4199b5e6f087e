#include "platform/file_check.h"

#include <cerrno>
#include <cstring>

#include "platform/env.h"
#include "platform/translation.h"

// The system describes its errors in English only; the reasons a file is
// usually unreadable for have Russian of their own.
std::string ErrorReason(int error) {
  if (MessageLanguage() == Language::kEnglish) return std::strerror(error);
  switch (error) {
    case ENOENT:
      return std::string(Tr("No such file or directory"));
    case ENOTDIR:
      return std::string(Tr("Not a directory"));
    case EISDIR:
      return std::string(Tr("Is a directory"));
    case EACCES:
      return std::string(Tr("Permission denied"));
    default:
      return std::strerror(error);
  }
}

std::string WhyUnreadable(const std::string& path) {
  if (path.empty()) return ErrorReason(ENOENT);
  // One byte read tells what opening alone would not: a folder opens for
  // reading, and reading it is what fails.
  std::string first;
  const int error = DefaultEnv().ReadFile(path, 1, &first);
  return error == 0 ? std::string() : ErrorReason(error);
}

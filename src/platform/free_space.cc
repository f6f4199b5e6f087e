#include "platform/free_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

std::optional<uint64_t> FreeSpaceFor(const std::string& path) {
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  struct statvfs fs;
  if (statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
  const unsigned __int128 bytes = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
  return bytes > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(bytes);
}

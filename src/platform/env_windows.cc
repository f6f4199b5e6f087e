#include <windows.h>

#include <cerrno>

#include "platform/env.h"
#include "platform/wide_text_windows.h"

namespace {

int ToErrno(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    default:
      return EIO;
  }
}

// On Windows the output file is saved by file_save_windows.cc through the
// system's own calls (its error texts, attributes and replace flags have no
// POSIX form), so this Env serves the reading of the scenario only; the
// calls the save would make answer ENOSYS.
class WindowsEnv : public Env {
 public:
  int Stat(const std::string&, FileStatus*) override { return ENOSYS; }
  int LinkStat(const std::string&, FileStatus*) override { return ENOSYS; }
  int FileStat(int, FileStatus*) override { return ENOSYS; }
  int Open(const std::string&, OpenMode, int*) override { return ENOSYS; }
  int Write(int, std::string_view, std::size_t*) override { return ENOSYS; }
  int Sync(int) override { return ENOSYS; }
  int Close(int) override { return ENOSYS; }
  int Rename(const std::string&, const std::string&) override { return ENOSYS; }
  int Unlink(const std::string&) override { return ENOSYS; }
  int FreeBytes(const std::string&, uint64_t*) override { return ENOSYS; }
  int GetMemoryLimit(MemoryLimit, uint64_t*) override { return ENOSYS; }

  // The path is UTF-8 and opened through the wide API, so a scenario path
  // that the ANSI code page cannot spell is found.
  int ReadFile(const std::string& path, std::size_t limit, std::string* contents) override {
    contents->clear();
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ToErrno(GetLastError());
    char chunk[64 << 10];
    int error = 0;
    while (contents->size() < limit) {
      DWORD got = 0;
      if (!::ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
        const DWORD reason = GetLastError();
        if (reason == ERROR_BROKEN_PIPE) break;  // a pipe's writer is done
        error = ToErrno(reason);
        contents->clear();
        break;
      }
      if (got == 0) break;
      contents->append(chunk, got);
    }
    CloseHandle(file);
    if (contents->size() > limit) contents->resize(limit);
    return error;
  }
};

}  // namespace

Env& SystemEnv() {
  static WindowsEnv env;
  return env;
}

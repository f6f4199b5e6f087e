#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/env.h"
#include "platform/wide_text_windows.h"

namespace {

// The system's reasons in the POSIX terms the messages are written in, so
// that a user reads the same words on both systems.
int ToErrno(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Names in the device space (NUL, CON, COM1, a named pipe) are reached
// through "\\.\" once made full.
bool IsDevice(const std::wstring& full_path) {
  return full_path.rfind(L"\\\\.\\", 0) == 0;
}

// On Windows the output file is saved by file_save_windows.cc through the
// system's own calls (its error texts, attributes and replace flags have no
// POSIX form), so this Env serves the reading of the scenario and the look
// at the report's disk before a run; the calls only the save makes answer
// ENOSYS.
class WindowsEnv : public Env {
 public:
  int LinkStat(const std::string&, FileStatus*) override { return ENOSYS; }
  int FileStat(int, FileStatus*) override { return ENOSYS; }
  int Open(const std::string&, OpenMode, int*) override { return ENOSYS; }
  int Write(int, std::string_view, std::size_t*) override { return ENOSYS; }
  int Sync(int) override { return ENOSYS; }
  int Close(int) override { return ENOSYS; }
  int Rename(const std::string&, const std::string&) override { return ENOSYS; }
  int Unlink(const std::string&) override { return ENOSYS; }
  int GetMemoryLimit(MemoryLimit, uint64_t*) override { return ENOSYS; }

  // The language of the system's own menus and dialogs, which is what the
  // user chose to read; the formats' locale may well differ from it.
  int UserLocale(std::string* name) override {
    name->clear();
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(id, locale, LOCALE_NAME_MAX_LENGTH, 0) == 0) return EIO;
    *name = Utf8FromWide(locale);
    return 0;
  }

  // Only the kind and a read-only file's missing write bits: owners and
  // groups have no POSIX form here. Nothing is opened, since opening a
  // named pipe would take the place of the run's own later writer.
  int Stat(const std::string& path, FileStatus* status) override {
    const std::wstring wide = WideFromUtf8(path);
    if (IsDevice(FullPath(wide))) {
      *status = FileStatus{FileStatus::kOther, 0666, 0, 0, 0};
      return 0;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
      return ToErrno(GetLastError());
    }
    const DWORD attributes = data.dwFileAttributes;
    status->kind =
        attributes & FILE_ATTRIBUTE_DIRECTORY ? FileStatus::kDirectory : FileStatus::kRegular;
    status->mode = attributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
    status->owner = 0;
    status->group = 0;
    status->size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return 0;
  }

  // The volume's serial number and the file's index on it, which every name
  // of the file (a hard link, a symbolic one followed) shares. The file is
  // opened for no access at all, so nothing another program does is in the
  // way; a caller asks only of regular files, never of a pipe.
  int Identify(const std::string& path, FileIdentity* identity) override {
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ToErrno(GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    const DWORD error = known ? 0 : GetLastError();
    CloseHandle(file);
    if (!known) return ToErrno(error);
    identity->device = info.dwVolumeSerialNumber;
    identity->index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return 0;
  }

  int FreeBytes(const std::string& path, uint64_t* bytes) override {
    // The full path names the folder in one form whatever was typed:
    // "report.htm", "C:report.htm", "dir/report.htm", "\\server\share\x".
    // The folder keeps its final backslash, which a share's root needs.
    const std::wstring full = FullPath(WideFromUtf8(path));
    const std::size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos || IsDevice(full)) return ENOENT;
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(full.substr(0, slash + 1).c_str(), &available, nullptr, nullptr)) {
      return ToErrno(GetLastError());
    }
    *bytes = available.QuadPart;
    return 0;
  }

  // The path is UTF-8 and opened through the wide API, so a scenario path
  // that the ANSI code page cannot spell is found.
  int ReadFile(const std::string& path, std::size_t limit, std::string* contents) override {
    contents->clear();
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // A folder cannot be opened as a file at all; Linux opens it and
      // fails the read, with a reason of its own that is kept here.
      const DWORD error = GetLastError();
      if (error == ERROR_ACCESS_DENIED && IsFolder(WideFromUtf8(path))) return EISDIR;
      return ToErrno(error);
    }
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

std::string CharacterSetLocale() {
  return "";
}

Env& SystemEnv() {
  static WindowsEnv env;
  return env;
}

/*
 * Creates an empty temporary file whose name can be spelled in the ANSI code page.
 * NewTemporaryFile takes the system's folder, falls back to its short form if Narrow refuses it,
 * and narrows the finished name again before returning it. An empty wide string stands for failure
 * between these steps.
 */
#include "platform/temp_file.h"

#include <windows.h>

#include <optional>

#include "platform/failure.h"
#include "platform/wide_text_windows.h"

namespace {

// Narrow names are in the ANSI code page: a folder such as a Cyrillic user
// name that the code page cannot spell is taken by its short 8.3 name.
std::optional<std::string> Narrow(const std::wstring& wide) {
  if (wide.empty()) return std::nullopt;
  BOOL lossy = FALSE;
  // This call only measures, and sets lossy if a character has no exact match; without the flag a
  // similar letter could be put in its place.
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                       static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
  if (size <= 0 || lossy) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      narrow.data(), size, nullptr, &lossy);
  return narrow;
}

std::wstring ShortPath(const std::wstring& path) {
  std::wstring short_path(MAX_PATH + 1, L'\0');
  const DWORD size = GetShortPathNameW(path.c_str(), short_path.data(), MAX_PATH + 1);
  if (size == 0 || size > MAX_PATH) return L"";
  // On success the size leaves out the closing null, so this trims the buffer to the path.
  short_path.resize(size);
  return short_path;
}

}  // namespace

std::string NewTemporaryFile() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD size = GetTempPathW(MAX_PATH + 1, folder.data());
  folder.resize(size <= MAX_PATH ? size : 0);
  if (!Narrow(folder)) folder = ShortPath(folder);
  wchar_t name[MAX_PATH + 1] = {};
  if (folder.empty() || !Narrow(folder) || GetTempFileNameW(folder.c_str(), L"stf", 0, name) == 0) {
    throw CreateError(Utf8FromWide(folder), "Cannot create a temporary file");
  }
  const std::optional<std::string> narrow = Narrow(name);
  if (!narrow) {
    // The file exists by now and the caller will not learn its name, so it is removed before the
    // throw.
    DeleteFileW(name);
    throw CreateError(Utf8FromWide(name), "Cannot create a temporary file");
  }
  return *narrow;
}

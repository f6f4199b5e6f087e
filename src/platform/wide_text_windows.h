// UTF-8 <-> UTF-16 and full paths for the wide-character system calls of
// Windows.
#ifndef STAFFPLAN_PLATFORM_WIDE_TEXT_WINDOWS_H_
#define STAFFPLAN_PLATFORM_WIDE_TEXT_WINDOWS_H_

#include <string>
#include <string_view>

// Malformed UTF-8 becomes U+FFFD, as the system converts it.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The path made absolute and normalised by the system, with backslashes:
// "C:\dir\report.htm"; the path itself when the system cannot.
std::wstring FullPath(const std::wstring& path);

#endif  // STAFFPLAN_PLATFORM_WIDE_TEXT_WINDOWS_H_

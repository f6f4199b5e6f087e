// UTF-8 <-> UTF-16 for the wide-character system calls of Windows.
#ifndef STAFFPLAN_PLATFORM_WIDE_TEXT_WINDOWS_H_
#define STAFFPLAN_PLATFORM_WIDE_TEXT_WINDOWS_H_

#include <string>
#include <string_view>

// Malformed UTF-8 becomes U+FFFD, as the system converts it.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

#endif  // STAFFPLAN_PLATFORM_WIDE_TEXT_WINDOWS_H_

// Input quoted in a message, made safe for the terminal that shows it: a
// value read from a file or the command line may hold escape sequences
// that would clear the screen or retitle the window, or megabytes on one
// line.
#ifndef STAFFPLAN_PLATFORM_SHOWN_TEXT_H_
#define STAFFPLAN_PLATFORM_SHOWN_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

// At most this many characters of one value are quoted.
inline constexpr std::size_t kMostShownCharacters = 80;

// UTF-8 text with every control character (below U+0020, U+007F, U+0080 to
// U+009F) written as \t or \xNN, and every byte that is not UTF-8 as \xNN.
// A text of more than most characters is cut there and followed by
// "… (N bytes)", N the size of the whole.
std::string ShownText(std::string_view utf8, std::size_t most = kMostShownCharacters);

// The same for windows-1251 text, shown in UTF-8.
std::string ShownCp1251(std::string_view cp1251_text, std::size_t most = kMostShownCharacters);

// Control characters alone escaped, nothing cut: for a line whose length is
// bounded elsewhere. A newline at the very end stays.
std::string WithoutControls(std::string_view utf8);

#endif  // STAFFPLAN_PLATFORM_SHOWN_TEXT_H_

// The style sheet atop po/ru.po as the editorial tests read it: its word
// lists, and the free text of a message, where its words must follow them.
#ifndef STAFFPLAN_TESTS_STYLE_SHEET_H_
#define STAFFPLAN_TESTS_STYLE_SHEET_H_

#include <string>
#include <string_view>
#include <vector>

// The words a style sheet line of po/ru.po lists ("# ё: отчёт* ещё ..."),
// with its continuation lines.
std::vector<std::string> StyleWords(const std::string& po, std::string_view lead);

// Whether text holds word (or, with prefix, a word starting with it) as a
// word of its own; the first letter may be a capital.
bool HasWord(std::string_view text, const std::string& word, bool prefix);

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// Free text: what lies outside «...», where keys and column names keep the
// spelling the program reads.
std::string FreeText(std::string text);

#endif  // STAFFPLAN_TESTS_STYLE_SHEET_H_

#ifndef STAFFPLAN_REPORT_ERROR_NOTE_H_
#define STAFFPLAN_REPORT_ERROR_NOTE_H_

#include <string_view>

#include "platform/cp1251.h"

// The note's one line, windows-1251, without its line end.
inline constexpr std::string_view kErrorNoteText = "Введены неверные данные"_cp;

// Saves the one-line note for a rejected scenario under file_name.
void WriteErrorNote(std::string_view file_name);

#endif  // STAFFPLAN_REPORT_ERROR_NOTE_H_

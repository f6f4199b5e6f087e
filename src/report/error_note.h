#ifndef STAFFPLAN_REPORT_ERROR_NOTE_H_
#define STAFFPLAN_REPORT_ERROR_NOTE_H_

#include <string_view>

// Saves the one-line note for a rejected scenario under file_name.
void WriteErrorNote(std::string_view file_name);

#endif  // STAFFPLAN_REPORT_ERROR_NOTE_H_

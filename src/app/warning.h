// Notes to the user on standard error that do not end the run.
#ifndef STAFFPLAN_APP_WARNING_H_
#define STAFFPLAN_APP_WARNING_H_

#include <string_view>

// Writes "staffplan: warning: <message>" as one line. Never throws.
void Warn(std::string_view message) noexcept;

// Writes bytes to standard error as they are, for the progress display.
void WriteToStderr(std::string_view bytes) noexcept;

#endif  // STAFFPLAN_APP_WARNING_H_

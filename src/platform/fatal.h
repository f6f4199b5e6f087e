// The top-level report of a failure that ended the run.
#ifndef STAFFPLAN_PLATFORM_FATAL_H_
#define STAFFPLAN_PLATFORM_FATAL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "staffplan: <class>: <message>." as one UTF-8 line; the full stop is added
// only to a message that is not empty and does not end with one.
std::string FatalReportLine(std::string_view class_name, std::string_view message);

// Writes the report line to standard error, and on Windows also shows it in
// a message box where nobody could read standard error. Never throws.
// raised_at is where the failure was raised, when known.
void ReportFatal(std::string_view class_name, std::string_view message,
                 const void* raised_at = nullptr) noexcept;

// What a Windows process can tell about the console it writes to.
struct ConsoleFacts {
  uint32_t attached_processes = 0;  // processes sharing the console, this one included
  bool stderr_is_console = false;
  bool window_visible = false;
};

// A message box waits for a click, so it is shown only to a user who has no
// other way to read the failure: one who started the program from Explorer
// or a shortcut, which gives it a visible console of its own that closes as
// soon as it ends. Started from a terminal, with standard error redirected,
// or hidden (a scheduled task, a service, Wine), the line on standard error
// is the whole report, so an unattended run can never hang.
bool ShowsFailureBox(const ConsoleFacts& console);

// The box's text, UTF-8: "Exception <class> in module <module> at <offset>."
// (offset as eight upper-case hex digits, " at ..." left out when unknown),
// a line break, the message with its full stop, a line break.
std::string FailureBoxText(std::string_view class_name, std::string_view message,
                           std::string_view module, std::optional<uint64_t> offset);

#endif  // STAFFPLAN_PLATFORM_FATAL_H_

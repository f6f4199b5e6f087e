// The top-level report of a failure that ended the run.
#ifndef STAFFPLAN_PLATFORM_FATAL_H_
#define STAFFPLAN_PLATFORM_FATAL_H_

#include <string>
#include <string_view>

// "staffplan: <class>: <message>." as one UTF-8 line; the full stop is added
// only to a message that is not empty and does not end with one.
std::string FatalReportLine(std::string_view class_name, std::string_view message);

// Writes the report line to standard error. Never throws.
void ReportFatal(std::string_view class_name, std::string_view message) noexcept;

#endif  // STAFFPLAN_PLATFORM_FATAL_H_

/*
 * Reports a failure as one line on standard error, ignoring where it was raised.
 */
#include "platform/fatal.h"
#include "platform/process.h"

void ReportFatal(std::string_view class_name, std::string_view message,
                 const void* /*raised_at*/) noexcept {
  try {
    WriteStderr(FatalReportLine(class_name, message));
  } catch (...) {
    WriteStderr("staffplan: Out of memory.\n");
  }
}

// JSON strings as the summary's files write them.
#ifndef STAFFPLAN_SUMMARY_JSON_TEXT_H_
#define STAFFPLAN_SUMMARY_JSON_TEXT_H_

#include <string_view>

#include "platform/line_writer.h"

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped, everything else as it is.
void AppendJsonUtf8(LineWriter& out, std::string_view utf8);

#endif  // STAFFPLAN_SUMMARY_JSON_TEXT_H_

// The run's findings in the JSON summary: each a code, its severity, the
// figures it rests on under names of their own, and its message.
#ifndef STAFFPLAN_SUMMARY_FINDINGS_JSON_H_
#define STAFFPLAN_SUMMARY_FINDINGS_JSON_H_

#include <span>
#include <string>

#include "analysis/findings.h"
#include "platform/line_writer.h"

// `,\n  "findings": [...]`; messages[i] is the text of findings[i].
void AppendJsonFindings(LineWriter& out, std::span<const Finding> findings,
                        std::span<const std::string> messages);

#endif  // STAFFPLAN_SUMMARY_FINDINGS_JSON_H_

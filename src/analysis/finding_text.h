// The one catalog of what the findings say: every output that words a
// finding takes its text from here, in the message language.
#ifndef STAFFPLAN_ANALYSIS_FINDING_TEXT_H_
#define STAFFPLAN_ANALYSIS_FINDING_TEXT_H_

#include <string>

#include "analysis/findings.h"

// The finding as a sentence, UTF-8, without a prefix or a line end.
std::string FindingMessage(const Finding& finding);

#endif  // STAFFPLAN_ANALYSIS_FINDING_TEXT_H_

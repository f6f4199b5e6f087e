// The one catalog of what the findings say: every output that words a
// finding takes its text from here, in the message language.
#ifndef STAFFPLAN_ANALYSIS_FINDING_TEXT_H_
#define STAFFPLAN_ANALYSIS_FINDING_TEXT_H_

#include <string>

#include "analysis/findings.h"

#include <vector>

#include "platform/translation.h"

// The finding as a sentence, UTF-8, without a prefix or a line end.
std::string FindingMessage(const Finding& finding);

// The findings with their messages in one language, for an output that
// words them in a language of its own, whatever the run's.
struct WordedFindings {
  std::vector<Finding> findings;
  std::vector<std::string> messages;
};
WordedFindings WordFindings(const std::vector<Finding>& findings, Language language);

#endif  // STAFFPLAN_ANALYSIS_FINDING_TEXT_H_

// The one catalog of what the findings say: every output that words a
// finding takes its text from here, in the message language.
#ifndef STAFFPLAN_ANALYSIS_FINDING_TEXT_H_
#define STAFFPLAN_ANALYSIS_FINDING_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/findings.h"
#include "analysis/recommendation.h"

#include <vector>

#include "platform/translation.h"

// The finding as a sentence, UTF-8, without a prefix or a line end.
std::string FindingMessage(const Finding& finding);

// The words the findings use, for messages beside them: a day of the week
// (0 Monday), a change in per cent with its sign ("-22 %"), a p-value.
std::string_view WeekdayName(int32_t weekday);
std::string SignedPercent(double percent);
std::string PValueText(double p);

// The simulated run as the check of the recommendation, without a prefix:
// "the simulation of 52 weeks agrees: its best is 16". Only for an answer
// from the long run.
std::string CheckMessage(const TRecommendation& r, int64_t weeks);

// Where the tables' optimum lies outside the range min..max, what every
// line of the answer leads with, without a prefix: "the optimum is 16
// drivers (48230 roubles a day), outside the range studied, 8..12", or that
// no count is the cheapest (a driver cost below zero); else empty.
std::string TablesOptimumLead(const std::optional<TTablesOptimum>& tables, int64_t min,
                              int64_t max);

// CheckMessage for a range that does not hold the tables' optimum: the run
// checks the range's best, and does not confirm it as the answer.
std::string RangeCheckMessage(const TRecommendation& r, int64_t weeks);

// The findings with their messages in one language, for an output that
// words them in a language of its own, whatever the run's.
struct WordedFindings {
  std::vector<Finding> findings;
  std::vector<std::string> messages;
};
WordedFindings WordFindings(const std::vector<Finding>& findings, Language language);

#endif  // STAFFPLAN_ANALYSIS_FINDING_TEXT_H_

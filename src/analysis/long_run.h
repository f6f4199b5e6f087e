// The long run of an accepted scenario, and what the run is told about it:
// warnings on standard error where a run of this length is likely to
// mislead, and where the range studied leaves a cheaper count out.
#ifndef STAFFPLAN_ANALYSIS_LONG_RUN_H_
#define STAFFPLAN_ANALYSIS_LONG_RUN_H_

#include <cstdint>
#include <optional>

#include "analysis/exact_analysis.h"
#include "sim/scenario.h"

// Bytes the analysis of this scenario holds at once.
uint64_t LongRunMemoryNeed(const TScenario& s);

// From the analysis of s; empty, with a warning, when the tables have too
// many pairs of values; a warning also when the figures cannot be exact.
// Without weeks, the weeks a run needs are left out.
std::optional<TLongRun> AnalyseScenario(const ExactAnalysis& analysis, const TScenario& s,
                                        const TTolerance& tolerance, bool weeks = true);

// The optimum at an end of the range with a cheaper count just outside it,
// and days too rare for the run's weeks that move the answer.
void WarnAboutTheScenario(const ExactAnalysis& analysis, const TScenario& s, const TLongRun& truth);

// The run's best count outside the practically optimal set.
void WarnAboutTheBest(const TScenario& s, const TLongRun& truth, int32_t best);

#endif  // STAFFPLAN_ANALYSIS_LONG_RUN_H_

// The long run of an accepted scenario, as the run wants it: what its
// analysis holds in memory, and the long run itself when the tables allow.
#ifndef STAFFPLAN_ANALYSIS_LONG_RUN_H_
#define STAFFPLAN_ANALYSIS_LONG_RUN_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/exact_analysis.h"
#include "analysis/findings.h"
#include "sim/scenario.h"

// Bytes the analysis of this scenario holds at once.
uint64_t LongRunMemoryNeed(const TScenario& s);

// From the analysis of s; empty when the tables have too many pairs of
// values (FindingsOfTheAnalysis says so). Without weeks, the weeks a run
// needs are left out.
std::optional<TLongRun> AnalyseScenario(const ExactAnalysis& analysis, const TScenario& s,
                                        const TTolerance& tolerance, bool weeks = true);

// The analysis of a scenario's tables with its long run, and what they say
// of themselves (FindingsOfTheAnalysis).
struct LongRunAnalysis {
  std::optional<ExactAnalysis> analysis;
  std::optional<TLongRun> long_run;
  std::vector<Finding> findings;
  const ExactAnalysis* Analysis() const { return analysis ? &*analysis : nullptr; }
  const TLongRun* LongRun() const { return long_run ? &*long_run : nullptr; }
};

// Fills out; the caller has made sure of the memory (LongRunMemoryNeed).
void AnalyseTheLongRun(const TScenario& s, const TTolerance& tolerance, bool weeks,
                       LongRunAnalysis& out);

#endif  // STAFFPLAN_ANALYSIS_LONG_RUN_H_

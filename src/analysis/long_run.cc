#include "analysis/long_run.h"

#include <algorithm>

#include "platform/checked.h"

uint64_t LongRunMemoryNeed(const TScenario& s) {
  const uint64_t supply = s.WeekdaySupply.Entries.size() + s.WeekendSupply.Entries.size();
  const uint64_t cells =
      std::min(SizeMul(s.DemandTable.Entries.size(), supply), ExactAnalysis::kMaxCells);
  const uint64_t counts = static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  // Two hinges a pair; per count its sum, a ratio and a flag.
  return SizeAdd(SizeMul(cells, 32), SizeMul(counts, 2 * sizeof(__int128) + sizeof(double) + 1));
}

std::optional<TLongRun> AnalyseScenario(const ExactAnalysis& analysis, const TScenario& s,
                                        const TTolerance& tolerance, bool weeks) {
  if (!analysis.Possible()) return std::nullopt;
  return AnalyseLongRun(analysis, s, CostsOf(s), tolerance, weeks);
}

void AnalyseTheLongRun(const TScenario& s, const TTolerance& tolerance, bool weeks,
                       LongRunAnalysis& out) {
  out.analysis.emplace(s);
  out.long_run = AnalyseScenario(*out.analysis, s, tolerance, weeks);
  out.findings = FindingsOfTheAnalysis(*out.analysis, out.LongRun());
}

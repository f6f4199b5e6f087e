#include "analysis/long_run.h"

#include <algorithm>

#include "platform/checked.h"

uint64_t LongRunMemoryNeed(const TScenario& s) {
  const uint64_t supply = s.WeekdaySupply.Entries.size() + s.WeekendSupply.Entries.size();
  const uint64_t cells =
      std::min(SizeMul(s.DemandTable.Entries.size(), supply), ExactAnalysis::kMaxCells);
  const uint64_t counts = static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  // A day costs below 2^67, so the sums stay within 128 bits while the
  // denominator, 7 x the tables' draw indices, is below 2^54.
  const long double denominator = 7.0L * static_cast<long double>(s.DemandTable.MaxIndex() + 1) *
                                  static_cast<long double>(s.WeekdaySupply.MaxIndex() + 1) *
                                  static_cast<long double>(s.WeekendSupply.MaxIndex() + 1);
  const uint64_t sum = denominator < 0x1p54L ? sizeof(__int128) : sizeof(TWideInt);
  // Two hinges a pair; per count its sum, a ratio and a flag.
  return SizeAdd(SizeMul(cells, 32), SizeMul(counts, 2 * sum + sizeof(double) + 1));
}

std::optional<TLongRun> AnalyseScenario(const ExactAnalysis& analysis, const TScenario& s,
                                        const TTolerance& tolerance, bool weeks) {
  if (!analysis.Possible()) return std::nullopt;
  TLongRun run = AnalyseLongRun(analysis, s, CostsOf(s), tolerance, weeks);
  run.TablesOptimum = FindTablesOptimum(analysis, CostsOf(s), run);
  return run;
}

void AnalyseTheLongRun(const TScenario& s, const TTolerance& tolerance, bool weeks,
                       LongRunAnalysis& out) {
  out.analysis.emplace(s);
  out.long_run = AnalyseScenario(*out.analysis, s, tolerance, weeks);
  out.findings = FindingsOfTheAnalysis(*out.analysis);
}

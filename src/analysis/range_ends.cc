/*
 * Each of the three unit costs is handled alone: PlainRange first settles which ends of its range
 * are closed, then the long run is analysed again with that cost one past each closed end. Every
 * pass starts from the scenario's own costs, so a cost moved for one range cannot leak into the
 * next.
 */
#include "analysis/range_ends.h"

#include <cstdint>

#include "analysis/plain_range.h"

namespace {

int64_t OptimumAt(const ExactAnalysis& analysis, const TScenario& s, const TTolerance& tolerance,
                  const TUnitCosts& costs) {
  return AnalyseLongRun(analysis, s, costs, tolerance, false).OptimumDrivers();
}

// cost points at the one unit cost of costs that moves.
TRangeEnd EndsOf(const ExactAnalysis& analysis, const TScenario& s, const TTolerance& tolerance,
                 const TWholeRange& exact, int64_t TUnitCosts::*cost) {
  TUnitCosts costs = CostsOf(s);
  const TPlainRange plain = PlainRange(exact, costs.*cost);
  TRangeEnd end;
  // Costs are 32-bit, as a scenario holds them: no answer is told past that.
  if ((plain.Form == TPlainRangeForm::kBetween || plain.Form == TPlainRangeForm::kFrom) &&
      plain.Low > INT32_MIN) {
    // The cast loses nothing, as PlainRange keeps only ends within 32 bits; a low end of 3700 is
    // tried at 3699.
    costs.*cost = static_cast<int64_t>(plain.Low) - 1;
    end.Below = OptimumAt(analysis, s, tolerance, costs);
  }
  if ((plain.Form == TPlainRangeForm::kBetween || plain.Form == TPlainRangeForm::kAtMost) &&
      plain.High < INT32_MAX) {
    // Set from the end itself, because the low side may already have moved this cost.
    costs.*cost = static_cast<int64_t>(plain.High) + 1;
    end.Above = OptimumAt(analysis, s, tolerance, costs);
  }
  return end;
}

}  // namespace

TRangeEnds OptimaBeyondRanges(const ExactAnalysis& analysis, const TScenario& s,
                              const TTolerance& tolerance, const TCostRanges& ranges) {
  return {EndsOf(analysis, s, tolerance, ranges.Driver, &TUnitCosts::Driver),
          EndsOf(analysis, s, tolerance, ranges.Hired, &TUnitCosts::Hired),
          EndsOf(analysis, s, tolerance, ranges.Penalty, &TUnitCosts::Penalty)};
}

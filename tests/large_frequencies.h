// Scenarios whose tables' frequencies add up far past 2^31, as the reader
// accepts: their long-run sums outgrow 128 bits.
#ifndef STAFFPLAN_TESTS_LARGE_FREQUENCIES_H_
#define STAFFPLAN_TESTS_LARGE_FREQUENCIES_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "sim/pricing.h"
#include "sim/scenario.h"

inline TFreqTable LargeTable(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
  TFreqTable table;
  for (const auto& [value, freq] : entries) table.Add(value, freq);
  return table;
}

struct LargeFrequencyCase {
  std::string name;
  TScenario scenario;
};

// A scenario of the given tables, range and costs, over one week.
inline TScenario ScenarioOfTables(TFreqTable demand, TFreqTable weekday, TFreqTable sunday,
                                  int32_t min, int32_t max, TUnitCosts costs) {
  TScenario s;
  s.DemandTable = std::move(demand);
  s.WeekdaySupply = std::move(weekday);
  s.WeekendSupply = std::move(sunday);
  s.MinDrivers = min;
  s.MaxDrivers = max;
  s.WeekCount = 1;
  s.DriverCost = static_cast<int32_t>(costs.Driver);
  s.HiredCost = static_cast<int32_t>(costs.Hired);
  s.PenaltyCost = static_cast<int32_t>(costs.Penalty);
  return s;
}

inline std::vector<LargeFrequencyCase> LargeFrequencyCases() {
  const auto scenario = [](TFreqTable demand, TFreqTable weekday, TFreqTable sunday, int32_t min,
                           int32_t max, int64_t driver, int64_t hired, int64_t penalty) {
    return ScenarioOfTables(std::move(demand), std::move(weekday), std::move(sunday), min, max,
                            {driver, hired, penalty});
  };
  // Every demand value is at most 10 and a driver costs nothing, so every
  // count from 10 on costs the same: the smaller count is the answer, and
  // nothing beyond the range is cheaper.
  const TFreqTable demand = LargeTable({{7, 2031984963},
                                        {10, 1946455270},
                                        {7, 974469046},
                                        {6, 490128074},
                                        {10, 1758821651},
                                        {10, 521257453},
                                        {5, 1416326347},
                                        {8, 832046764},
                                        {8, 271204196},
                                        {8, 1833022190},
                                        {5, 909310330}});
  const TFreqTable weekday = LargeTable({{3, 2126970112},
                                         {2, 317049452},
                                         {0, 405065807},
                                         {3, 1333120591},
                                         {1, 1629496392},
                                         {2, 1686632806},
                                         {3, 1697797218}});
  const TFreqTable sunday = LargeTable({{1, 985024739}, {0, 660898012}, {-2, 1541673871}});
  return {
      {"the tables of a reported case", scenario(demand, weekday, sunday, 25, 26, 0, 5795, 14860)},
      // The same over a wider range: 10 to 40 tie exactly, below 10 every
      // count costs more.
      {"exact ties", scenario(demand, weekday, sunday, 2, 40, 0, 2000000000, 2147483647)},
      // Every count serves every order itself: the penalty and the hired
      // cost cannot matter, and the driver cost only by its sign.
      {"the penalty cannot matter",
       scenario(LargeTable({{3, 2000000011}, {5, 1900000007}, {1, 2147483647}, {4, 1999999973}}),
                LargeTable({{2, 2147483646}, {0, 1234567891}, {6, 2147483629}}),
                LargeTable({{1, 2100000000}, {4, 999999999}, {0, 2147483587}}), 5, 12, 1000000007,
                2147483647, 2147483647)},
      // Ties where the optimum costs nothing: only the tied counts are
      // within any tolerance of it.
      {"ties at no cost",
       scenario(LargeTable({{3, 2147483647}, {9, 2147483000}, {6, 1999999999}, {1, 2147483646}}),
                LargeTable({{0, 2147483647}, {4, 2147483646}, {2, 2147483645}}),
                LargeTable({{2, 2147483647}, {0, 2147483646}}), 0, 20, 0, 2000000000, 2100000000)},
  };
}

// The same scenario with every entry of frequency k made k entries of
// frequency `scale` (positive frequencies only): each value is drawn as
// often, so every long-run figure is the same rational, while the sums need
// far more than 128 bits.
inline TScenario ScaledTwin(const TScenario& s, int32_t scale) {
  const auto scaled = [scale](const TFreqTable& table) {
    TFreqTable out;
    for (const TFreqEntry& e : table.Entries) {
      for (int32_t k = 0; k < e.Freq; ++k) out.Add(e.Value, scale);
    }
    return out;
  };
  TScenario twin = s;
  twin.DemandTable = scaled(s.DemandTable);
  twin.WeekdaySupply = scaled(s.WeekdaySupply);
  twin.WeekendSupply = scaled(s.WeekendSupply);
  return twin;
}

// Small scenarios whose sums fit 128 bits, and their scaled twins' do not.
inline std::vector<TScenario> TwinnedScenarios() {
  return {
      ScenarioOfTables(LargeTable({{3, 2}, {5, 1}, {8, 3}}), LargeTable({{0, 1}, {2, 2}}),
                       LargeTable({{1, 3}, {4, 1}}), 0, 9, {100000, 150000, 4000000}),
      ScenarioOfTables(LargeTable({{-2, 2}, {6, 3}, {12, 2}}),
                       LargeTable({{-3, 2}, {2, 2}, {0, 1}}), LargeTable({{5, 1}, {-1, 2}}), -4, 14,
                       {70000, -30000, 2500000}),
      ScenarioOfTables(LargeTable({{10, 1}, {7, 3}, {4, 2}}), LargeTable({{3, 2}, {9, 1}}),
                       LargeTable({{0, 2}, {6, 1}}), 2, 12, {0, 900000, 900000}),
  };
}

#endif  // STAFFPLAN_TESTS_LARGE_FREQUENCIES_H_

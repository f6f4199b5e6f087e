#include "analysis/long_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "messages/diagnostics.h"
#include "platform/checked.h"
#include "platform/cp1251.h"
#include "platform/translation.h"
#include "sim/records.h"

namespace {

// A run is likely to miss a value expected on fewer of its days than this.
constexpr double kRareDays = 3;
// Rare values named in a warning at most.
constexpr std::size_t kMaxNamed = 4;

std::string Number(long double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  return std::string(text) == "-0" ? "0" : text;
}

std::string Drivers(int64_t n) {
  return Format(TrN(n < 0 ? -n : n, "{1} driver", "{1} drivers"), n);
}

std::string Weeks(int64_t n) {
  return Format(TrN(n, "{1} week", "{1} weeks"), n);
}

// The long run of one count outside the studied range.
TLongRunCount CountOutside(const ExactAnalysis& analysis, const TScenario& s, int64_t drivers) {
  TLongRunCount outside;
  analysis.Sweep(CostsOf(s), drivers, drivers,
                 [&outside](const TLongRunCount& count) { outside = count; });
  return outside;
}

void WarnAtTheEdge(const ExactAnalysis& analysis, const TScenario& s, const TLongRun& truth) {
  const bool low = truth.Optimum == 0, high = truth.Optimum + 1 == truth.size();
  if (!low && !high) return;
  const int64_t outside = low ? int64_t{s.MinDrivers} - 1 : int64_t{s.MaxDrivers} + 1;
  if (outside < INT32_MIN || outside > INT32_MAX) return;
  const TLongRunCount cost = CountOutside(analysis, s, outside);
  // Both over the analysis' one denominator.
  if (!(cost.CostSum() < truth.CostSum(truth.Optimum))) return;
  const std::string_view pattern =
      low ? Tr("the long-run optimum, {1}, is the smallest count studied, and {2} would cost "
               "less ({3} against {4} roubles a day): widen the range ({5})")
          : Tr("the long-run optimum, {1}, is the largest count studied, and {2} would cost "
               "less ({3} against {4} roubles a day): widen the range ({5})");
  Warn(Format(
      pattern, Drivers(truth.OptimumDrivers()), Drivers(outside),
      RoundedDecimal(cost.CostSum(), cost.Days(), 0),
      RoundedDecimal(truth.CostSum(truth.Optimum), truth.Days(), 0),
      InQuotes(cp1251::ToUtf8(low ? scenario_keys::kMinDrivers : scenario_keys::kMaxDrivers))));
}

struct RareValue {
  std::string_view what;  // "orders", "hired drivers on weekdays", ...
  int64_t value;
  double share;     // of the days of its kind
  double expected;  // days with it in a run of the scenario's weeks
};

// Each table's index counts with the rare values left out (a table whose
// every value is rare keeps them); the rare values found are added to rare.
std::vector<int64_t> WithoutRare(const TFreqTable& table, std::string_view what, double days,
                                 std::vector<RareValue>& rare) {
  std::vector<int64_t> counts = IndexCounts(table);
  const double total = static_cast<double>(table.MaxIndex() + 1);
  std::vector<int64_t> kept = counts;
  std::vector<RareValue> found;
  // Entries of one value count together.
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (counts[k] == 0) continue;
    int64_t indices = 0;
    for (std::size_t j = 0; j < counts.size(); ++j) {
      if (table.Entries[j].Value == table.Entries[k].Value) indices += counts[j];
    }
    const double share = static_cast<double>(indices) / total;
    if (share * days >= kRareDays) continue;
    kept[k] = 0;
    const bool named = std::any_of(found.begin(), found.end(), [&](const RareValue& r) {
      return r.value == table.Entries[k].Value;
    });
    if (!named) found.push_back({what, table.Entries[k].Value, share, share * days});
  }
  if (std::all_of(kept.begin(), kept.end(), [](int64_t c) { return c == 0; })) return counts;
  rare.insert(rare.end(), found.begin(), found.end());
  return kept;
}

void WarnAboutRareDays(const TScenario& s, const TLongRun& truth) {
  const double weeks = s.WeekCount;
  std::vector<RareValue> rare;
  // Tables of many entries compare values pairwise; beyond this, skip.
  constexpr std::size_t kMaxEntries = 4096;
  for (const TFreqTable* t : {&s.DemandTable, &s.WeekdaySupply, &s.WeekendSupply}) {
    if (t->Entries.size() > kMaxEntries) return;
  }
  const std::vector<int64_t> demand = WithoutRare(s.DemandTable, Tr("orders"), 7 * weeks, rare);
  const std::vector<int64_t> weekday =
      WithoutRare(s.WeekdaySupply, Tr("hired drivers on weekdays"), 6 * weeks, rare);
  const std::vector<int64_t> sunday =
      WithoutRare(s.WeekendSupply, Tr("hired drivers on Sunday"), weeks, rare);
  if (rare.empty()) return;
  const ExactAnalysis usual(s, {&demand, &weekday, &sunday});
  if (!usual.Possible()) return;
  std::size_t best = 0;
  TLongRunCount least;
  usual.Sweep(CostsOf(s), s.MinDrivers, s.MaxDrivers, [&](const TLongRunCount& count) {
    const auto i = static_cast<std::size_t>(count.Drivers - s.MinDrivers);
    if (i == 0 || CostsLess(count, least)) {
      best = i;
      least = count;
    }
  });
  if (truth.PracticallyOptimal[best]) return;
  std::string named;
  for (std::size_t k = 0; k < rare.size() && k < kMaxNamed; ++k) {
    if (k > 0) named += ", ";
    named += Format(Tr("{1} {2} ({3} % of days, about {4} in the run)"), rare[k].value,
                    rare[k].what, Number(100 * static_cast<long double>(rare[k].share), 2),
                    Number(rare[k].expected, 1));
  }
  if (rare.size() > kMaxNamed) named += ", …";
  Warn(Format(Tr("days too rare for a run of {1} to be likely to see them move the answer: {2}; "
                 "without them the long-run optimum would be {3}, with them it is {4}"),
              Weeks(s.WeekCount), named, Drivers(s.MinDrivers + static_cast<int64_t>(best)),
              Drivers(truth.OptimumDrivers())));
}

}  // namespace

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
  if (!analysis.Possible()) {
    Warn(Format(Tr("the tables give {1} pairs of values, too many for the long-run analysis; "
                   "it is left out"),
                analysis.Cells()));
    return std::nullopt;
  }
  return AnalyseLongRun(analysis, s, CostsOf(s), tolerance, weeks);
}

void WarnAboutTheScenario(const ExactAnalysis& analysis, const TScenario& s,
                          const TLongRun& truth) {
  WarnAtTheEdge(analysis, s, truth);
  WarnAboutRareDays(s, truth);
}

void WarnAboutTheBest(const TScenario& s, const TLongRun& truth, int32_t best) {
  const auto i = static_cast<std::size_t>(int64_t{best} - s.MinDrivers);
  if (i >= truth.size() || truth.PracticallyOptimal[i]) return;
  const TWideInt more = truth.CostSum(i) - truth.CostSum(truth.Optimum);
  const TWideInt optimum = truth.CostSum(truth.Optimum);
  std::string weeks;
  if (truth.SuggestedWeeks) {
    weeks =
        Format(Tr("; 95 % of runs name a practically optimal count from {1} on (this run: {2})"),
               Weeks(*truth.SuggestedWeeks), s.WeekCount);
  }
  if (optimum != 0) {
    Warn(Format(Tr("this run's best count, {1}, is not practically optimal: the long-run optimum "
                   "is {2}, and {3} cost {4} % ({5} roubles a day) more in the long run{6}"),
                Drivers(best), Drivers(truth.OptimumDrivers()), best,
                FixedDecimal(100 * more, abs(optimum), 2), RoundedDecimal(more, truth.Days(), 0),
                weeks));
  } else {
    Warn(Format(Tr("this run's best count, {1}, is not practically optimal: the long-run optimum "
                   "is {2}, and {3} cost {4} roubles a day more in the long run{5}"),
                Drivers(best), Drivers(truth.OptimumDrivers()), best,
                RoundedDecimal(more, truth.Days(), 0), weeks));
  }
}

#include "analysis/findings.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "sim/records.h"

namespace {

// A run is likely to miss a value expected on fewer of its days than this.
constexpr double kRareDays = 3;

// The long run of one count outside the studied range.
TLongRunCount CountOutside(const ExactAnalysis& analysis, const TScenario& s, int64_t drivers) {
  TLongRunCount outside;
  analysis.Sweep(CostsOf(s), drivers, drivers,
                 [&outside](const TLongRunCount& count) { outside = count; });
  return outside;
}

// Whether the count just outside the end the optimum is at costs less.
std::optional<OptimumAtRangeEdge> CheaperOutside(const ExactAnalysis& analysis,
                                                 const TScenario& s, const TLongRun& truth) {
  const bool low = truth.Optimum == 0, high = truth.Optimum + 1 == truth.size();
  if (!low && !high) return std::nullopt;
  const int64_t outside = low ? int64_t{s.MinDrivers} - 1 : int64_t{s.MaxDrivers} + 1;
  if (outside < INT32_MIN || outside > INT32_MAX) return std::nullopt;
  const TLongRunCount cost = CountOutside(analysis, s, outside);
  // Both over the analysis' one denominator.
  if (!(cost.CostSum() < truth.CostSum(truth.Optimum))) return std::nullopt;
  OptimumAtRangeEdge edge;
  edge.smallest = low;
  edge.outside = outside;
  edge.outside_cost = cost.CostSum();
  return edge;
}

// Whether a count of this cost is practically optimal: within the
// tolerance of the optimum's cost, as the long run judges its own counts.
bool Practical(const TWideInt& cost, const TLongRun& truth) {
  const TWideInt optimum = truth.CostSum(truth.Optimum);
  return (cost - optimum) * 100 * truth.Tolerance.denominator <=
         abs(optimum) * truth.Tolerance.numerator;
}

// Past an end of the range that is practically optimal, the farthest count
// up to which every count beyond it is practically optimal too; none where
// the count just beyond is not. Each stretch's cost is linear in the count,
// so its practically optimal counts are a run at one end of it, found by
// halving.
std::optional<int64_t> PracticalBeyond(const ExactAnalysis& analysis, const TScenario& s,
                                       const TLongRun& truth, bool below) {
  if (!truth.PracticallyOptimal[below ? 0 : truth.size() - 1]) return std::nullopt;
  const int64_t from = below ? 0 : int64_t{s.MaxDrivers} + 1;
  const int64_t to = below ? int64_t{s.MinDrivers} - 1 : INT32_MAX;
  if (from > to) return std::nullopt;
  // Ascending: below the range the run must end at its smallest count, so
  // a count that is not practically optimal starts it afresh; above it the
  // first such count ends it.
  std::optional<int64_t> reach;
  bool ended = false;
  const auto practical = [&truth](const TLongRunStretch& st, int64_t n) {
    return Practical(st.At(n).CostSum(), truth);
  };
  analysis.SweepStretches(CostsOf(s), from, to, [&](const TLongRunStretch& st) {
    if (ended) return;
    const bool first = practical(st, st.First), last = practical(st, st.Last);
    if (first == last) {
      if (!first) {
        if (below) reach.reset();
        ended = !below;
      } else if (!below || !reach) {
        reach = below ? st.First : st.Last;
      }
      return;
    }
    // The boundary between the two kinds of count within the stretch.
    int64_t lo = st.First, hi = st.Last;  // practical(lo) == first, practical(hi) == last
    while (hi - lo > 1) {
      const int64_t mid = lo + (hi - lo) / 2;
      (practical(st, mid) == first ? lo : hi) = mid;
    }
    if (below) {
      reach = last ? std::optional<int64_t>(hi) : std::nullopt;
    } else {
      // Every count before this stretch was practically optimal.
      if (first) reach = lo;
      ended = true;
    }
  });
  return reach;
}

// The tables' optimum lies inside the range, but the practically optimal
// counts go on past an end of it.
std::optional<Finding> PracticalPastTheEdge(const ExactAnalysis& analysis, const TScenario& s,
                                            const TLongRun& truth) {
  // Where every count studied is practically optimal the costs cannot tell
  // the range's counts apart at this tolerance (a driver cost of 0, a flat
  // cost), and the long run's line already names them all: the range then
  // hides no choice it makes.
  if (std::all_of(truth.PracticallyOptimal.begin(), truth.PracticallyOptimal.end(),
                  [](bool practical) { return practical; })) {
    return std::nullopt;
  }
  OptimumAtRangeEdge edge;
  edge.practical_below = PracticalBeyond(analysis, s, truth, true);
  edge.practical_above = PracticalBeyond(analysis, s, truth, false);
  if (!edge.practical_below && !edge.practical_above) return std::nullopt;
  edge.smallest = !edge.practical_above;
  edge.outside = edge.smallest ? int64_t{s.MinDrivers} - 1 : int64_t{s.MaxDrivers} + 1;
  edge.outside_cost = CountOutside(analysis, s, edge.outside).CostSum();
  edge.optimum = truth.OptimumDrivers();
  edge.optimum_cost = truth.CostSum(truth.Optimum);
  edge.days = truth.Days();
  edge.min_drivers = s.MinDrivers;
  edge.max_drivers = s.MaxDrivers;
  return Finding{FindingSeverity::kWarning, std::move(edge)};
}

std::optional<Finding> AtTheEdge(const ExactAnalysis& analysis, const TScenario& s,
                                 const TLongRun& truth) {
  std::optional<OptimumAtRangeEdge> edge = CheaperOutside(analysis, s, truth);
  const std::optional<TTablesOptimum>& tables = truth.TablesOptimum;
  const bool beyond = tables && !tables->InsideRange && !tables->MoreDriversAlwaysCheaper;
  if (!edge && !beyond) {
    // Only where the cheapest of all is known to lie inside the range.
    if (tables && tables->InsideRange) return PracticalPastTheEdge(analysis, s, truth);
    return std::nullopt;
  }
  if (beyond && (!edge || edge->smallest != (tables->Drivers < s.MinDrivers))) {
    // The count just outside towards the tables' optimum, which a cost
    // that bends both ways may make the dearer.
    edge.emplace();
    edge->smallest = tables->Drivers < s.MinDrivers;
    edge->outside = edge->smallest ? int64_t{s.MinDrivers} - 1 : int64_t{s.MaxDrivers} + 1;
    edge->outside_cost = CountOutside(analysis, s, edge->outside).CostSum();
  }
  edge->optimum = truth.OptimumDrivers();
  edge->optimum_cost = truth.CostSum(truth.Optimum);
  edge->days = truth.Days();
  edge->min_drivers = s.MinDrivers;
  edge->max_drivers = s.MaxDrivers;
  if (beyond) {
    edge->tables_optimum = tables->Drivers;
    edge->tables_optimum_cost = tables->CostSum;
  }
  edge->more_drivers_always_cheaper = tables && tables->MoreDriversAlwaysCheaper;
  return Finding{FindingSeverity::kWarning, std::move(*edge)};
}

using RareValue = RareDaysMoveAnswer::Value;

// Each table's index counts with the rare values left out (a table whose
// every value is rare keeps them); the rare values found are added to rare.
std::vector<int64_t> WithoutRare(const TFreqTable& table, RareDaysMoveAnswer::Kind kind,
                                 std::string_view key, double days, std::vector<RareValue>& rare) {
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
    if (!named) found.push_back({kind, table.Entries[k].Value, share, share * days, key});
  }
  if (std::all_of(kept.begin(), kept.end(), [](int64_t c) { return c == 0; })) return counts;
  rare.insert(rare.end(), found.begin(), found.end());
  return kept;
}

// A table the week draws from, with the days of the week that draw from it.
struct WeekTable {
  const TFreqTable* table;
  RareDaysMoveAnswer::Kind kind;
  std::string_view key;  // for a day's own table
  int days;
};

// The tables in the order of the report: the three of every scenario (where
// some day still draws from them), then the days' own.
std::vector<WeekTable> TablesOfTheWeek(const TScenario& s) {
  using Kind = RareDaysMoveAnswer::Kind;
  const auto days_of = [&s](const TFreqTable* table) {
    int days = 0;
    for (int d = 0; d < kDaysPerWeek; ++d) {
      days += &s.DemandOn(d) == table || &s.SupplyOn(d) == table ? 1 : 0;
    }
    return days;
  };
  std::vector<WeekTable> tables = {{&s.DemandTable, Kind::kOrders, {}, 0},
                                   {&s.WeekdaySupply, Kind::kWeekdayHired, {}, 0},
                                   {&s.WeekendSupply, Kind::kSundayHired, {}, 0}};
  for (const TGivenDayTable& day : GivenDayTables(s)) {
    tables.push_back({day.Table, day.Demand ? Kind::kOrders : Kind::kWeekdayHired, day.Key, 0});
  }
  std::vector<WeekTable> used;
  for (WeekTable& t : tables) {
    t.days = days_of(t.table);
    if (t.days > 0) used.push_back(t);
  }
  return used;
}

std::optional<Finding> RareDays(const TScenario& s, const TLongRun& truth) {
  const double weeks = s.WeekCount;
  std::vector<RareValue> rare;
  // Tables of many entries compare values pairwise; beyond this, skip.
  constexpr std::size_t kMaxEntries = 4096;
  const std::vector<WeekTable> tables = TablesOfTheWeek(s);
  for (const WeekTable& t : tables) {
    if (t.table->Entries.size() > kMaxEntries) return std::nullopt;
  }
  std::vector<std::vector<int64_t>> kept;
  kept.reserve(tables.size());
  for (const WeekTable& t : tables) {
    kept.push_back(WithoutRare(*t.table, t.kind, t.key, t.days * weeks, rare));
  }
  if (rare.empty()) return std::nullopt;
  ExactAnalysis::Override counts;
  for (std::size_t k = 0; k < tables.size(); ++k)
    counts.tables.push_back({tables[k].table, &kept[k]});
  const ExactAnalysis usual(s, counts);
  if (!usual.Possible()) return std::nullopt;
  std::size_t best = 0;
  TLongRunCount least;
  usual.Sweep(CostsOf(s), s.MinDrivers, s.MaxDrivers, [&](const TLongRunCount& count) {
    const auto i = static_cast<std::size_t>(count.Drivers - s.MinDrivers);
    if (i == 0 || CostsLess(count, least)) {
      best = i;
      least = count;
    }
  });
  if (truth.PracticallyOptimal[best]) return std::nullopt;
  return Finding{
      FindingSeverity::kWarning,
      RareDaysMoveAnswer{s.WeekCount, std::move(rare), s.MinDrivers + static_cast<int64_t>(best),
                         truth.OptimumDrivers()}};
}

// In the order of the alternatives of Finding::values.
constexpr std::string_view kCodes[] = {
    "long_run_left_out",  "optimum_at_range_edge", "rare_days_move_answer",
    "run_misses_optimum", "service_level_unmet",   "demand_differs_by_weekday",
    "demand_drifts",      "demand_tracks_hired",   "records_may_miss_rare_days",
};
static_assert(std::size(kCodes) == std::variant_size_v<decltype(Finding::values)>);

}  // namespace

std::string_view SeverityName(FindingSeverity) {
  return "warning";
}

std::string_view Finding::Code() const {
  return kCodes[values.index()];
}

std::vector<Finding> FindingsOfTheAnalysis(const ExactAnalysis& analysis) {
  std::vector<Finding> found;
  if (!analysis.Possible()) {
    found.push_back({FindingSeverity::kWarning,
                     LongRunLeftOut{analysis.Cells(), 0, analysis.IndicesTooMany()}});
  }
  return found;
}

std::vector<Finding> FindingsOfTheScenario(const ExactAnalysis* analysis, const TScenario& s,
                                           const TLongRun* long_run, const TWhatIf* what_if) {
  std::vector<Finding> found;
  if (analysis != nullptr && long_run != nullptr) {
    if (std::optional<Finding> edge = AtTheEdge(*analysis, s, *long_run)) {
      found.push_back(std::move(*edge));
    }
    if (std::optional<Finding> rare = RareDays(s, *long_run)) found.push_back(std::move(*rare));
  }
  if (what_if != nullptr && what_if->Limit && !what_if->ServiceOptimum) {
    found.push_back(
        {FindingSeverity::kWarning,
         ServiceLevelUnmet{s.MinDrivers, s.MaxDrivers, *what_if->Limit, what_if->SharesDefined,
                           what_if->LargestUnserved, what_if->Orders}});
  }
  return found;
}

std::vector<Finding> FindingsOfTheRun(const TScenario& s, const TLongRun& truth, int32_t best) {
  const auto i = static_cast<std::size_t>(int64_t{best} - s.MinDrivers);
  if (i >= truth.size() || truth.PracticallyOptimal[i]) return {};
  return {{FindingSeverity::kWarning,
           RunMissesOptimum{
               best, truth.OptimumDrivers(), truth.CostSum(i) - truth.CostSum(truth.Optimum),
               truth.CostSum(truth.Optimum), truth.Days(), truth.SuggestedWeeks, s.WeekCount}}};
}

void PutInOrder(std::vector<Finding>& findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.values.index() < b.values.index();
  });
}

#include "records/resampling.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "messages/diagnostics.h"
#include "messages/figures.h"
#include "platform/checked.h"
#include "platform/random.h"
#include "platform/translation.h"
#include "records/model_checks.h"
#include "records/resample_draw.h"

namespace {

// The rank of the nearest-rank 95th percentile counted from the top: the
// k-th largest of B values is the ceil(0.95 B)-th smallest.
std::size_t FromTheTop(int64_t resamples) {
  const int64_t rank = (95 * resamples + 99) / 100;
  return static_cast<std::size_t>(resamples - rank + 1);
}

void Keep(double* heap, std::size_t& size, std::size_t keep, double value) {
  if (size < keep) {
    heap[size++] = value;
    std::push_heap(heap, heap + size, std::greater<>());
  } else if (value > heap[0]) {
    std::pop_heap(heap, heap + size, std::greater<>());
    heap[size - 1] = value;
    std::push_heap(heap, heap + size, std::greater<>());
  }
}

// Each value's entry in its table, looked up once a day: a walk along the
// table each day would cost days x distinct values.
std::map<int32_t, std::size_t> EntriesOf(const DayCounts& counts) {
  std::map<int32_t, std::size_t> entries;
  for (const auto& [value, days] : counts) entries.emplace(value, entries.size());
  return entries;
}

}  // namespace

// One kind of day of the records (weekdays, Sundays or one day of the week)
// as its distinct days, each a pair of table entries with the number of
// days it was seen.
class ResampledDays {
 public:
  ResampledDays(const std::vector<const HistoryDay*>& days, const DayCounts& demand,
                const DayCounts& supply) {
    const std::map<int32_t, std::size_t> orders = EntriesOf(demand), hired = EntriesOf(supply);
    std::map<std::pair<std::size_t, std::size_t>, int64_t> seen;
    for (const HistoryDay* d : days) {
      // Past the end of the supply entries: no hired drivers counted that day.
      ++seen[{orders.at(d->orders), d->hired ? hired.at(*d->hired) : supply.size()}];
    }
    for (const auto& [pair, count] : seen) {
      pairs_.push_back(pair);
      days_.push_back(count);
    }
  }
  // Fills supply afresh and adds to demand the index counts of one resample.
  void Draw(Xoshiro256& random, std::vector<int64_t>& demand, std::vector<int64_t>& supply,
            std::vector<int64_t>& drawn) const {
    std::fill(supply.begin(), supply.end(), 0);
    Add(random, demand, supply, drawn);
  }
  // Adds to both: days of the week that share a table add into it in turn.
  void Add(Xoshiro256& random, std::vector<int64_t>& demand, std::vector<int64_t>& supply,
           std::vector<int64_t>& drawn) const {
    DrawMultinomial(days_, random, drawn);
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
      demand[pairs_[k].first] += drawn[k];
      supply[pairs_[k].second] += drawn[k];
    }
  }

 private:
  std::vector<std::pair<std::size_t, std::size_t>> pairs_;
  std::vector<int64_t> days_;
};

ResampleTally::ResampleTally(int64_t first, std::size_t counts, int64_t resamples)
    : first_(first),
      keep_(FromTheTop(resamples)),
      optimal_(counts),
      practical_(counts),
      sum_(counts),
      sum_percent_(counts),
      top_(counts * keep_),
      top_percent_(counts * keep_) {}

void ResampleTally::Add(const TLongRun& run) {
  const long double optimum = run.DayCost(run.Optimum);
  const long double scale = optimum != 0 ? 100 / std::fabs(optimum) : 0;
  const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(added_), keep_);
  ++optimal_[run.Optimum];
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run.PracticallyOptimal[i]) ++practical_[i];
    const long double diff = run.DiffVsOptimum(i);
    const auto regret = static_cast<double>(diff);
    const auto percent = static_cast<double>(diff * scale);
    sum_[i] += regret;
    sum_percent_[i] += percent;
    std::size_t s = size;
    Keep(&top_[i * keep_], s, keep_, regret);
    s = size;
    Keep(&top_percent_[i * keep_], s, keep_, percent);
  }
  ++added_;
}

ResampleVerdict ResampleTally::Result() const {
  ResampleVerdict verdict;
  verdict.resamples = added_;
  const auto b = static_cast<double>(std::max<int64_t>(added_, 1));
  std::size_t robust = 0;
  for (std::size_t i = 0; i < optimal_.size(); ++i) {
    ResampledCount& count = verdict.counts.emplace_back();
    count.drivers = first_ + static_cast<int64_t>(i);
    count.optimal = optimal_[i];
    count.practical = practical_[i];
    count.regret_mean = sum_[i] / b;
    count.regret_mean_percent = sum_percent_[i] / b;
    // With every resample added the heap is full, its least the percentile.
    count.regret_p95 = added_ > 0 ? top_[i * keep_] : 0;
    count.regret_p95_percent = added_ > 0 ? top_percent_[i * keep_] : 0;
    if (i == 0 || count.regret_p95 < verdict.counts[robust].regret_p95) robust = i;
  }
  verdict.robust = first_ + static_cast<int64_t>(robust);
  return verdict;
}

TFreqTable TableOfDays(const DayCounts& counts) {
  TFreqTable table;
  for (const auto& [value, days] : counts) table.Add(value, days);
  return table;
}

uint64_t PairsOf(const HistoryTables& records) {
  return SizeMul(records.demand.size(), SizeAdd(records.weekday.size(), records.sunday.size()));
}

WeekResample::WeekResample(const HistoryTables& records, const TScenario& s) : base_(s) {
  // Every table the records give holds all their values, so a resample only
  // moves index counts.
  base_.DemandTable = TableOfDays(records.demand);
  base_.WeekdaySupply = TableOfDays(records.weekday);
  base_.WeekendSupply = TableOfDays(records.sunday);
  std::array<std::vector<const HistoryDay*>, 7> of_day;
  for (const HistoryDay& day : records.rows) of_day[WeekdayOf(day.day)].push_back(&day);
  std::array<bool, 8> demand_fed{}, supply_fed{};
  for (int d = 0; d < 7; ++d) {
    demand_of_[d] = s.DayDemand[d] ? d : kShared;
    supply_of_[d] = d == 6 ? 6 : s.DaySupply[d] ? d : kShared;
    if (s.DayDemand[d]) base_.DayDemand[d] = base_.DemandTable;
    if (d < 6 && s.DaySupply[d]) base_.DaySupply[d] = base_.WeekdaySupply;
    const DayCounts& supply = d == 6 ? records.sunday : records.weekday;
    // Sized once; each draw counts them afresh.
    demand_[demand_of_[d]].resize(records.demand.size());
    supply_[supply_of_[d]].resize(supply.size() + 1);
    days_.emplace_back(of_day[d], records.demand, supply);
    demand_fed[demand_of_[d]] = demand_fed[demand_of_[d]] || !of_day[d].empty();
    supply_fed[supply_of_[d]] =
        supply_fed[supply_of_[d]] ||
        std::any_of(of_day[d].begin(), of_day[d].end(),
                    [](const HistoryDay* day) { return day->hired.has_value(); });
  }
  for (const std::size_t table : demand_of_) drawable_ = drawable_ && demand_fed[table];
  for (const std::size_t table : supply_of_) drawable_ = drawable_ && supply_fed[table];
  counts_ = {&demand_[kShared], &supply_[kShared], &supply_[6]};
  for (std::size_t d = 0; d < base_.DayDemand.size(); ++d) {
    if (base_.DayDemand[d]) counts_.tables.emplace_back(&*base_.DayDemand[d], &demand_[d]);
  }
  for (std::size_t d = 0; d < base_.DaySupply.size(); ++d) {
    if (base_.DaySupply[d]) counts_.tables.emplace_back(&*base_.DaySupply[d], &supply_[d]);
  }
}

WeekResample::~WeekResample() = default;

void WeekResample::Draw(Xoshiro256& random) {
  for (auto& v : demand_) std::fill(v.begin(), v.end(), 0);
  for (auto& v : supply_) std::fill(v.begin(), v.end(), 0);
  for (std::size_t d = 0; d < days_.size(); ++d) {
    days_[d].Add(random, demand_[demand_of_[d]], supply_[supply_of_[d]], drawn_);
  }
  // The slot past the end held the days without hired drivers.
  for (auto& v : supply_) {
    if (!v.empty()) v.back() = 0;
  }
}

namespace {

// A scenario with day tables: the records judge the tables it takes.
void ResampleWeek(const HistoryTables& records, const TScenario& s, const TTolerance& tolerance,
                  uint64_t seed, const std::function<void(double)>& progress, ResampleTally& tally,
                  int64_t resamples) {
  WeekResample week(records, s);
  Xoshiro256 random(seed ^ 0x726573616d706c65ULL);
  const TUnitCosts costs = CostsOf(s);
  for (int64_t b = 0; b < resamples;) {
    week.Draw(random);
    // Every table has a day with its values, so a redraw ends as below.
    const ExactAnalysis analysis(week.Base(), week.Counts());
    if (!analysis.Possible()) continue;
    tally.Add(AnalyseLongRun(analysis, week.Base(), costs, tolerance, false));
    ++b;
    if (progress) progress(static_cast<double>(b) / static_cast<double>(resamples));
  }
}

}  // namespace

namespace {

// The refusals that need no resample: too few records, a kind of day
// without its figures, nothing to draw, or too much to draw.
void JudgeTheRecords(const HistoryTables& records, const TScenario& s, int64_t resamples,
                     const std::vector<const HistoryDay*>& weekdays,
                     const std::vector<const HistoryDay*>& sundays, ResampleVerdict& verdict) {
  const auto counts = static_cast<std::size_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  const bool no_sunday_hired = std::none_of(
      sundays.begin(), sundays.end(), [](const HistoryDay* d) { return d->hired.has_value(); });
  const bool no_weekday_hired = std::none_of(
      weekdays.begin(), weekdays.end(), [](const HistoryDay* d) { return d->hired.has_value(); });
  const auto too_many_pairs = [&](int64_t pairs) {
    verdict.outcome = ResampleVerdict::Outcome::kTooManyPairs;
    verdict.pairs = pairs;
    verdict.distinct_orders = static_cast<int64_t>(records.demand.size());
    verdict.distinct_hired[0] = static_cast<int64_t>(records.weekday.size());
    verdict.distinct_hired[1] = static_cast<int64_t>(records.sunday.size());
  };
  if (verdict.days < kFewestDaysToResample || no_weekday_hired) {
    verdict.outcome = ResampleVerdict::Outcome::kTooFewDays;
  } else if (sundays.empty() || no_sunday_hired) {
    verdict.outcome = ResampleVerdict::Outcome::kNoSundays;
  } else if (records.demand.size() == 1) {
    // Nothing to resample in the orders, and no rank of them to test.
    verdict.outcome = ResampleVerdict::Outcome::kConstantOrders;
    verdict.constant_orders = records.demand.begin()->first;
  } else if (PairsOf(records) > ExactAnalysis::kMaxCells) {
    too_many_pairs(PairsOf(records));
  } else if (static_cast<double>(counts) * static_cast<double>(resamples) >
             static_cast<double>(kMostResampledCounts)) {
    verdict.outcome = ResampleVerdict::Outcome::kTooMuchWork;
  }
  if (verdict.Judged() && s.HasDayTables()) {
    const WeekResample week(records, s);
    const ExactAnalysis whole(week.Base());
    if (!week.Drawable()) {
      verdict.outcome = ResampleVerdict::Outcome::kNoDaysForTable;
    } else if (!whole.Possible()) {
      too_many_pairs(whole.Cells());
    }
  }
  verdict.counts_asked = static_cast<int64_t>(counts);
}

// Resamples of a scenario whose days share its three tables: the weekdays
// and the Sundays each drawn again among their own kind.
void ResampleShared(const HistoryTables& records, const TScenario& s, const TTolerance& tolerance,
                    uint64_t seed, const std::function<void(double)>& progress,
                    const std::vector<const HistoryDay*>& weekdays,
                    const std::vector<const HistoryDay*>& sundays, ResampleTally& tally,
                    int64_t resamples) {
  // The records' own tables hold every value a resample can draw, so no
  // resample has more pairs of values than they have.
  TScenario base = s;
  base.DemandTable = TableOfDays(records.demand);
  base.WeekdaySupply = TableOfDays(records.weekday);
  base.WeekendSupply = TableOfDays(records.sunday);
  const ResampledDays weekday_days(weekdays, records.demand, records.weekday);
  const ResampledDays sunday_days(sundays, records.demand, records.sunday);
  std::vector<int64_t> demand(records.demand.size()), weekday(records.weekday.size() + 1),
      sunday(records.sunday.size() + 1), drawn;
  // Seeded apart from the simulation's draws, which it must not move.
  Xoshiro256 random(seed ^ 0x726573616d706c65ULL);
  const TUnitCosts costs = CostsOf(s);
  const ExactAnalysis::Override counts_of{&demand, &weekday, &sunday};
  for (int64_t b = 0; b < resamples;) {
    std::fill(demand.begin(), demand.end(), 0);
    weekday_days.Draw(random, demand, weekday, drawn);
    sunday_days.Draw(random, demand, sunday, drawn);
    // The slot past the end held the days without hired drivers; a
    // resample whose days of one kind all lack them is drawn again. Some
    // day of each kind has them, so that happens at most with the share
    // (1 - 1/n)^n < 1/e of n days, and the loop ends.
    weekday.back() = 0;
    sunday.back() = 0;
    const ExactAnalysis analysis(base, counts_of);
    if (!analysis.Possible()) continue;
    tally.Add(AnalyseLongRun(analysis, base, costs, tolerance, false));
    ++b;
    if (progress) progress(static_cast<double>(b) / static_cast<double>(resamples));
  }
}

}  // namespace

ResampleVerdict ResampleRecords(const HistoryTables& records, const TScenario& s,
                                const TTolerance& tolerance, int64_t resamples, uint64_t seed,
                                const std::function<void(double)>& progress) {
  ResampleVerdict verdict;
  verdict.days = static_cast<int64_t>(records.rows.size());
  verdict.resamples = resamples;
  std::vector<const HistoryDay*> weekdays, sundays;
  for (const HistoryDay& day : records.rows) (day.sunday ? sundays : weekdays).push_back(&day);
  verdict.sundays = static_cast<int64_t>(sundays.size());
  JudgeTheRecords(records, s, resamples, weekdays, sundays, verdict);
  if (!verdict.Judged()) return verdict;
  const auto counts = static_cast<std::size_t>(verdict.counts_asked);
  ResampleTally tally(s.MinDrivers, counts, resamples);
  if (s.HasDayTables()) {
    ResampleWeek(records, s, tolerance, seed, progress, tally, resamples);
  } else {
    ResampleShared(records, s, tolerance, seed, progress, weekdays, sundays, tally, resamples);
  }
  ResampleVerdict result = tally.Result();
  result.days = verdict.days;
  result.sundays = verdict.sundays;
  return result;
}

std::string CannotJudgeMessage(const ResampleVerdict& v) {
  switch (v.outcome) {
    case ResampleVerdict::Outcome::kTooFewDays:
    case ResampleVerdict::Outcome::kNoSundays:
      return Format(
          Tr("the records give {1} days, {2} of them Sundays, with hired drivers counted "
             "on both kinds of day: too few to judge how sure the answer is (at least {3} days "
             "are needed, Sundays among them)"),
          v.days, v.sundays, kFewestDaysToResample);
    case ResampleVerdict::Outcome::kConstantOrders:
      return Format(Tr("the orders are {1} on every day of the records: they say nothing of how "
                       "the orders vary, so how sure the answer is cannot be judged"),
                    v.constant_orders);
    case ResampleVerdict::Outcome::kTooMuchWork:
      return Format(Tr("{1} resamples of {2} counts are too many to judge; narrow the range or "
                       "ask for fewer resamples"),
                    v.resamples, v.counts_asked);
    case ResampleVerdict::Outcome::kTooManyPairs:
      return Format(
          Tr("the records give {1} distinct orders, {2} distinct counts of hired "
             "drivers on weekdays and {3} on Sundays: {4} pairs of values, more than "
             "the {5} the exact analysis of a resample can hold; count in units of several "
             "orders (for example divide the column by 10 and round) so that fewer "
             "distinct values remain"),
          MessageInteger(v.distinct_orders), MessageInteger(v.distinct_hired[0]),
          MessageInteger(v.distinct_hired[1]), MessageInteger(v.pairs),
          MessageInteger(ExactAnalysis::kMaxCells));
    case ResampleVerdict::Outcome::kNoDaysForTable:
      return std::string(
          Tr("the scenario gives a table for a day of the week that the records hold no day "
             "for (with hired drivers counted, for a table of hired drivers): how sure the "
             "answer is cannot be judged"));
    case ResampleVerdict::Outcome::kJudged:
      break;
  }
  return "";
}

namespace {

// A share of the resamples as people read it: "100 %" only when every one
// agrees, and below that never rounded up to it, nor down to 0.
std::string ShareText(int64_t part, int64_t whole) {
  const double percent = 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  if (part == whole) return MessageInteger(100);
  if (percent >= 99.5) return Format(Tr("over {1}"), MessageInteger(99));
  if (percent < 0.5) return Format(Tr("under {1}"), MessageInteger(1));
  return MessageInteger(std::llround(percent));
}

// The count most often optimal, and how often.
std::string MostOftenText(const ResampledCount& c, const ResampleVerdict& v) {
  const int64_t n = c.drivers < 0 ? -c.drivers : c.drivers;
  // Every resample agreeing says only that the days held agree, where
  // days the records may miss could change the answer.
  if (c.optimal == v.resamples && v.covers_held_days_only) {
    return Format(TrN(n, "{1} driver is the optimum in every resample drawn",
                      "{1} drivers is the optimum in every resample drawn"),
                  MessageInteger(c.drivers));
  }
  return Format(TrN(n, "{1} driver is the optimum in {2} % of resampled histories",
                    "{1} drivers is the optimum in {2} % of resampled histories"),
                MessageInteger(c.drivers), ShareText(c.optimal, v.resamples));
}

}  // namespace

std::string ResampledLine(const ResampleVerdict& v) {
  // The two counts most often optimal.
  std::vector<const ResampledCount*> order;
  for (const ResampledCount& c : v.counts) order.push_back(&c);
  std::stable_sort(
      order.begin(), order.end(),
      [](const ResampledCount* a, const ResampledCount* b) { return a->optimal > b->optimal; });
  const int64_t resamples = std::max<int64_t>(v.resamples, 1);
  std::string shares = MostOftenText(*order[0], v);
  if (order.size() > 1 && order[1]->optimal > 0) {
    shares += Format(Tr(", {1} in {2} %"), MessageInteger(order[1]->drivers),
                     ShareText(order[1]->optimal, resamples));
  }
  const ResampledCount& robust = v.counts[static_cast<std::size_t>(v.robust - v.counts[0].drivers)];
  // The regret bound keeps its promise over histories drawn from known
  // tables; the shares of resamples overstate how often the records' own
  // optimum is the true one, so they come second and are named for what
  // they are. A percentile below what one decimal shows is not 0.0.
  std::string line =
      robust.regret_p95_percent < 0.1
          ? Format(Tr("staffplan: given {1} days of records, choosing {2} costs less than {3} % "
                      "more than each resampled history's optimum in 95 % of them; shares of the "
                      "resamples, which overstate how sure a count is: {4}"),
                   MessageInteger(v.days), MessageInteger(v.robust), MessageNumber(0.1L, 1), shares)
          : Format(Tr("staffplan: given {1} days of records, choosing {2} costs at most {3} % "
                      "more than each resampled history's optimum in 95 % of them; shares of the "
                      "resamples, which overstate how sure a count is: {4}"),
                   MessageInteger(v.days), MessageInteger(v.robust),
                   MessageNumber(robust.regret_p95_percent, 1), shares);
  if (v.covers_held_days_only) {
    line += Tr("; these figures cover only the kinds of day the records hold");
  }
  return line + "\n";
}

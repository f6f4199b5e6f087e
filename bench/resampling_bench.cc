// Resampled histories: 1,000 resamples of a year of records (365 days drawn
// from the example's tables) over the example's 13 counts and over 1,000
// counts, against a baseline of one exact analysis of the records' own
// tables over the same counts, and over 1,000 counts with every day's own
// tables beside the same without. Best of several rounds each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "../tests/example_scenario.h"
#include "platform/random.h"
#include "records/resampling.h"
#include "best_seconds.h"

namespace {

HistoryTables AYearOfRecords(const TScenario& example) {
  Xoshiro256 random(2024);
  const auto draw = [&random](const TFreqTable& table) {
    return table.ValueAt(static_cast<int64_t>(random.Below(table.MaxIndex() + 1)));
  };
  std::string text = "date,orders,hired\n";
  const int64_t monday = DayNumber({2024, 1, 1});
  for (int i = 0; i < 365; ++i) {
    const CivilDate date = DateOfDay(monday + i);
    const TFreqTable& supply = IsSunday(date) ? example.WeekendSupply : example.WeekdaySupply;
    const int32_t orders = draw(example.DemandTable);
    text += DateText(date) + "," + std::to_string(orders) + "," + std::to_string(draw(supply)) +
            "\n";
  }
  return ReadHistory(text, "year.csv").tables;
}

// Ten thousand years of days from the example's tables, as the largest
// records the reader accepts hold, counted straight into tables: the
// resampling, not the reading, is timed.
HistoryTables TheLargestRecords(const TScenario& example) {
  Xoshiro256 random(2025);
  const auto draw = [&random](const TFreqTable& table) {
    return table.ValueAt(static_cast<int64_t>(random.Below(table.MaxIndex() + 1)));
  };
  HistoryTables records;
  const int64_t monday = DayNumber({2024, 1, 1});
  constexpr int32_t kDays = 3650000;
  records.rows.reserve(kDays);
  for (int32_t i = 0; i < kDays; ++i) {
    HistoryDay day;
    day.day = monday + i;
    day.sunday = i % 7 == 6;
    day.orders = draw(example.DemandTable);
    day.hired = draw(day.sunday ? example.WeekendSupply : example.WeekdaySupply);
    ++records.demand[day.orders];
    ++(day.sunday ? records.sunday : records.weekday)[*day.hired];
    records.sundays += day.sunday ? 1 : 0;
    records.rows.push_back(day);
  }
  records.days = kDays;
  return records;
}

}  // namespace

int main() {
  const TScenario example = ExampleScenario(52);
  const HistoryTables year = AYearOfRecords(example);
  for (const int64_t last : {int64_t{20}, int64_t{999}}) {
    TScenario s = example;
    s.MinDrivers = last == 20 ? 8 : 0;
    s.MaxDrivers = static_cast<int32_t>(last);
    s.DemandTable = TableOf({});
    for (const auto& [value, days] : year.demand) s.DemandTable.Add(value, days);
    s.WeekdaySupply = TableOf({});
    for (const auto& [value, days] : year.weekday) s.WeekdaySupply.Add(value, days);
    s.WeekendSupply = TableOf({});
    for (const auto& [value, days] : year.sunday) s.WeekendSupply.Add(value, days);
    const double one = BestSeconds(50, [&] {
      const ExactAnalysis a(s);
      benchmark::DoNotOptimize(AnalyseLongRun(a, s, CostsOf(s), TTolerance{}, false));
    });
    const double resampled = BestSeconds(5, [&] {
      benchmark::DoNotOptimize(ResampleRecords(year, s, TTolerance{}, 1000, 7));
    });
    std::printf("1000 resamples of 365 days over %lld counts: %.1f ms (one analysis %.3f ms; "
                "ratio %.0f)\n",
                static_cast<long long>(s.MaxDrivers - s.MinDrivers + 1), resampled * 1e3,
                one * 1e3, resampled / one);
    if (last != 999) continue;
    // Every day of the week its own tables, the most the resamples can be
    // asked to count apart.
    TScenario week = s;
    for (int d = 0; d < 7; ++d) week.DayDemand[d] = s.DemandTable;
    for (int d = 0; d < 6; ++d) week.DaySupply[d] = s.WeekdaySupply;
    const double by_day = BestSeconds(5, [&] {
      benchmark::DoNotOptimize(ResampleRecords(year, week, TTolerance{}, 1000, 7));
    });
    std::printf("the same with a table of each day's demand and hired drivers: %.2f s (at most "
                "2 s wanted; %.2f x without)\n",
                by_day, by_day / resampled);
  }
  const HistoryTables largest = TheLargestRecords(example);
  const double largest_seconds = BestSeconds(3, [&] {
    benchmark::DoNotOptimize(ResampleRecords(largest, example, TTolerance{}, 1000, 7));
  });
  std::printf("1000 resamples of 3650000 days over 13 counts: %.2f s (at most 5 s wanted)\n",
              largest_seconds);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld MiB\n", usage.ru_maxrss / 1024);
  return 0;
}

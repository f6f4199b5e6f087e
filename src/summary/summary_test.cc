/*
 * Checks the CSV and JSON files, the verbose line and the long run's decimal text on figures
 * chosen for their edge cases. The file tests write into a TempDir, read the file back and parse
 * it, with the strict ParseCsv or with nlohmann::json, so the form is tested along with the
 * numbers. SampleStats feeds the file tests, NearBestStats the wording of the verbose line, and
 * SampleLongRun adds exact sums. Doubles are compared for equality and not within a margin, since
 * the shortest text must read back as the same value.
 */
#include "summary/summary.h"

#include "platform/translation.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/exact_analysis.h"
#include "platform/cp1251.h"
#include "test_util.h"

namespace {

// Stands for a figure that is not known: an empty CSV field or a JSON null.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Three counts whose figures test the number forms: a fraction that needs
// all 17 digits, a tiny and a large value (plain notation, no exponent),
// negative zero, and the unknown figures of a one-batch run.
TRunStats SampleStats() {
  TRunStats stats;
  // The largest 64-bit value. It fits neither a signed integer nor a double exactly, so it shows
  // whether the seed is written unsigned and kept as a string.
  stats.Seed = 18446744073709551615u;
  stats.Weeks = 52;
  stats.Batches = 52;
  stats.Best = 17;
  stats.SuggestedWeeks = 1234;
  for (int32_t drivers : {16, 17, 18}) {
    TCountStats c;
    c.Drivers = drivers;
    // Differs from row to row, so that rows written twice or in the wrong order would be noticed.
    c.TotalCost = int64_t{22618000} + drivers;
    c.AvgWeekCost = 434962;
    c.AvgDayCost = -62137;
    c.MeanDayCost = 62137.0 + 1.0 / 7;
    c.SeDayCost = 1e-7;
    c.Ci95Low = -0.0;
    c.Ci95High = 1.5e19;
    c.DiffVsBest = drivers == 17 ? 0 : 12.25;
    // Unknown in all three rows, while the upper end below is unknown only for 18. The tests can
    // thus tell a null that belongs to one row from one that belongs to the whole column.
    c.DiffCi95Low = kNaN;
    c.DiffCi95High = drivers == 18 ? kNaN : 3;
    c.NearBest = drivers != 18;
    c.DriverPayPerDay = 42500;
    c.HiredPayPerDay = 0.1;
    c.PenaltyPerDay = -5;
    c.SharePermanent = 2.0 / 3;
    c.ShareHired = 1.0 / 3;
    c.ShareUnserved = 0;
    stats.Counts.push_back(c);
  }
  return stats;
}

// In the order of the CSV's columns with the integer ones left out. The list of column numbers in
// the CSV test runs in step with this one, so the two have to change together.
std::vector<double> RealsOf(const TCountStats& c) {
  return {c.MeanDayCost,    c.SeDayCost,    c.Ci95Low,         c.Ci95High,       c.DiffVsBest,
          c.DiffCi95Low,    c.DiffCi95High, c.DriverPayPerDay, c.HiredPayPerDay, c.PenaltyPerDay,
          c.SharePermanent, c.ShareHired,   c.ShareUnserved};
}

std::vector<std::string> SplitNames(std::string_view header) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = header.find(',', start);
    // After the last comma find returns npos, and the huge length that results makes substr take
    // all that is left. An empty header gives one empty name.
    names.emplace_back(header.substr(start, comma - start));
    if (comma == std::string_view::npos) return names;
    start = comma + 1;
  }
}

// RFC 4180 records: fields split by commas, records ended by CR LF, quoted
// fields with doubled quotes. Throws on a bare CR or LF, a stray quote or a
// last record without its CR LF.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      if (!field.empty()) throw std::runtime_error("quote inside a field");
      // Reads up to the closing quote. A quote followed by another stands for one quote character:
      // the first is skipped and the second added. A single quote ends the field, and the check
      // after the loop then allows only a comma, a CR or the end of the text.
      for (++i;; ++i) {
        if (i == text.size()) throw std::runtime_error("unclosed quote");
        if (text[i] == '"' && (i + 1 == text.size() || text[i + 1] != '"')) break;
        if (text[i] == '"') ++i;
        field += text[i];
      }
      ++i;
      if (i < text.size() && text[i] != ',' && text[i] != '\r')
        throw std::runtime_error("after quote");
    } else if (text[i] == ',') {
      record.push_back(std::move(field));
      // A moved-from string is valid but its content is unspecified, so it is cleared before the
      // next field is collected.
      field.clear();
      ++i;
    } else if (text.substr(i, 2) == "\r\n") {
      // The field before the line end has no comma after it, so it is added here. An empty last
      // field thus counts as well, which the rows with unknown shares depend on.
      record.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(record));
      record.clear();
      i += 2;
    } else if (text[i] == '\r' || text[i] == '\n') {
      throw std::runtime_error("bare line break");
    } else {
      field += text[i++];
    }
  }
  // After a proper CR LF both are empty; anything left over means that the last line was not
  // ended.
  if (!field.empty() || !record.empty()) throw std::runtime_error("no CR LF at the end");
  return records;
}

// A written decimal number: plain digits with at most one point, read back
// to the very double it was written from.
void ExpectDecimal(const std::string& text, double value, const std::string& where) {
  // A plus sign is refused along with the exponent letters, as plain notation needs neither.
  EXPECT_EQ(text.find_first_of("eE+"), std::string::npos) << where << ": " << text;
  EXPECT_NE(text, "-0") << where;
  double read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  // Both conditions are needed: from_chars stops without an error at the first character that it
  // cannot use, so only the end pointer shows that the whole text was a number. A failed ASSERT
  // leaves this helper, not the test that called it.
  ASSERT_TRUE(error == std::errc() && end == text.data() + text.size()) << where << ": " << text;
  // Exact equality. It holds for a value of -0.0 written as 0 as well, which is why the text -0
  // has its own check above.
  EXPECT_EQ(read, value) << where << ": " << text;
}

TEST(WriteSummaryCsv, HeaderAndOneRowPerCountThatReadBackExactly) {
  TempDir dir;
  const TRunStats stats = SampleStats();
  WriteSummaryCsv(stats, dir / "summary.csv");
  const std::string text = ReadFile(dir / "summary.csv");
  const auto records = ParseCsv(text);
  // The header and three counts.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "drivers,total_cost,avg_week_cost,avg_day_cost,mean_day_cost,se_day_cost,ci95_low,"
            "ci95_high,diff_vs_best,diff_ci95_low,diff_ci95_high,near_best,driver_pay_per_day,"
            "hired_pay_per_day,penalty_per_day,share_permanent,share_hired,share_unserved");
  for (std::size_t r = 1; r < records.size(); ++r) {
    // Record 0 is the header, so record r belongs to count r - 1.
    const TCountStats& c = stats.Counts[r - 1];
    const std::vector<std::string>& row = records[r];
    ASSERT_EQ(row.size(), 18u);
    EXPECT_EQ(row[0], std::to_string(c.Drivers));
    EXPECT_EQ(row[1], std::to_string(c.TotalCost));
    EXPECT_EQ(row[2], "434962");
    EXPECT_EQ(row[3], "-62137");
    EXPECT_EQ(row[11], c.NearBest ? "1" : "0");
    const std::vector<double> reals = RealsOf(c);
    // The columns that RealsOf covers: 0 to 3 hold integers and 11 the near-best flag, and these
    // are checked above.
    const std::size_t columns[] = {4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17};
    for (std::size_t k = 0; k < reals.size(); ++k) {
      const std::string where =
          "row " + std::to_string(r) + " column " + std::to_string(columns[k]);
      // NaN equals nothing, itself included, so unknown figures are told apart first and compared
      // as empty text.
      if (std::isnan(reals[k])) {
        EXPECT_EQ(row[columns[k]], "") << where;
      } else {
        ExpectDecimal(row[columns[k]], reals[k], where);
      }
    }
  }
}

TEST(WriteSummaryJson, OneObjectWithSeedScenarioAndCountsThatReadBackExactly) {
  TempDir dir;
  TScenario scenario;
  scenario.DemandTable.Add(10, 2);
  // A negative frequency, like the negative minimum below, shows that the scenario is written as
  // given and not corrected on the way.
  scenario.DemandTable.Add(11, -1);
  scenario.WeekdaySupply.Add(0, 5);
  scenario.MinDrivers = -3;
  scenario.MaxDrivers = 20;
  scenario.WeekCount = 52;
  scenario.DriverCost = 2500;
  scenario.HiredCost = 3500;
  scenario.PenaltyCost = 5000;
  scenario.ShowTables = 7;
  // Quotes, a backslash and the tab added below all have to be escaped in JSON, and the letters
  // have to be turned from windows-1251 into UTF-8. The parsed name must come back with each of
  // them in place.
  scenario.ReportFileName = "отчет \"№1\"\\"_cp;
  scenario.ReportFileName += '\t';
  TRunStats stats = SampleStats();
  WriteSummaryJson(scenario, stats, dir / "summary.json");
  const nlohmann::json json = nlohmann::json::parse(ReadFile(dir / "summary.json"));

  EXPECT_EQ(json["seed"], "18446744073709551615");
  EXPECT_EQ(json["weeks"], 52);
  EXPECT_EQ(json["batches"], 52);
  EXPECT_EQ(json["best"], 17);
  EXPECT_EQ(json["near_best"], nlohmann::json({16, 17}));
  EXPECT_EQ(json["suggested_weeks"], 1234);

  const nlohmann::json& s = json["scenario"];
  // Three tables, seven integers and the report's name.
  EXPECT_EQ(s.size(), 11u);
  EXPECT_EQ(s["Ежедневный спрос"],
            nlohmann::json::parse(R"([{"value": 10, "freq": 2}, {"value": 11, "freq": -1}])"));
  EXPECT_EQ(s["Предложение в будни"], nlohmann::json::parse(R"([{"value": 0, "freq": 5}])"));
  EXPECT_EQ(s["Предложение в выходные"], nlohmann::json::array());
  EXPECT_EQ(s["Мин водителей"], -3);
  EXPECT_EQ(s["Макс водителей"], 20);
  EXPECT_EQ(s["Расчетных недель"], 52);
  EXPECT_EQ(s["Содержание водителя"], 2500);
  EXPECT_EQ(s["Содержание наемника"], 3500);
  EXPECT_EQ(s["Невыполненный заказ"], 5000);
  EXPECT_EQ(s["Выводить таблицы"], 7);
  EXPECT_EQ(s["Имя файла"], "отчет \"№1\"\\\t");

  // A day's own tables follow the three, by their keys, and only those given.
  scenario.DayDemand[6] = TFreqTable();
  // Index 6 comes out under Sunday's key and index 4 under Friday's, so the days count from 0 for
  // Monday. The two tables raise the number of members from 11 to 13.
  scenario.DayDemand[6]->Add(4, 3);
  scenario.DaySupply[4] = TFreqTable();
  scenario.DaySupply[4]->Add(1, 2);
  WriteSummaryJson(scenario, stats, dir / "days.json");
  const nlohmann::json days = nlohmann::json::parse(ReadFile(dir / "days.json"))["scenario"];
  EXPECT_EQ(days.size(), 13u);
  EXPECT_EQ(days["Спрос в воскресенье"], nlohmann::json::parse(R"([{"value": 4, "freq": 3}])"));
  EXPECT_EQ(days["Предложение в пятницу"], nlohmann::json::parse(R"([{"value": 1, "freq": 2}])"));

  const std::vector<std::string> names = SplitNames(kSummaryColumns);
  ASSERT_EQ(json["counts"].size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const nlohmann::json& row = json["counts"][i];
    const TCountStats& c = stats.Counts[i];
    // Without a long run an object has exactly the 18 names of the CSV's header. Checking the size
    // along with each name rules out extra members.
    ASSERT_EQ(row.size(), names.size());
    for (const std::string& name : names) EXPECT_TRUE(row.contains(name)) << name;
    EXPECT_EQ(row["drivers"], c.Drivers);
    EXPECT_EQ(row["total_cost"], c.TotalCost);
    EXPECT_EQ(row["avg_day_cost"], -62137);
    // A number, as in the CSV, and not a JSON true or false.
    EXPECT_EQ(row["near_best"], c.NearBest ? 1 : 0);
    EXPECT_EQ(row["mean_day_cost"].get<double>(), c.MeanDayCost);
    EXPECT_EQ(row["se_day_cost"].get<double>(), 1e-7);
    EXPECT_EQ(row["ci95_high"].get<double>(), 1.5e19);
    EXPECT_EQ(row["share_permanent"].get<double>(), 2.0 / 3);
    EXPECT_TRUE(row["diff_ci95_low"].is_null());
    EXPECT_EQ(row["diff_ci95_high"].is_null(), i == 2);
  }

  // Without a suggestion the member stays in the file and is null. The second write also goes over
  // the file of the first.
  stats.SuggestedWeeks.reset();
  WriteSummaryJson(scenario, stats, dir / "summary.json");
  EXPECT_TRUE(nlohmann::json::parse(ReadFile(dir / "summary.json"))["suggested_weeks"].is_null());
}

TEST(WriteSummary, ReplacesAnOlderFileWhole) {
  TempDir dir;
  // Far longer than the new table, so any tail left of the old content would make ParseCsv throw
  // or change the number of records. The directory listing then shows that no temporary file stays
  // behind.
  WriteFile(dir / "s.csv", std::string(100000, 'x'));
  WriteSummaryCsv(SampleStats(), dir / "s.csv");
  EXPECT_EQ(ParseCsv(ReadFile(dir / "s.csv")).size(), 4u);
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"s.csv"});
}

// Counts -2..40, the listed ones near-best; every count's daily cost is
// 62137.4 +- 511.6.
TRunStats NearBestStats(std::initializer_list<int32_t> near_best, int32_t best) {
  // No long run is set, so the line takes the simulation's best as its recommendation. The mean
  // shows as 62,137 and the half-width of 511.6 as 512.
  TRunStats stats;
  stats.Seed = 123;
  stats.Best = best;
  for (int32_t drivers = -2; drivers <= 40; ++drivers) {
    TCountStats c;
    c.Drivers = drivers;
    c.MeanDayCost = 62137.4;
    c.Ci95Low = 62137.4 - 511.6;
    c.Ci95High = 62137.4 + 511.6;
    // The flag stays set once a listed value matches, so the order of the list does not matter.
    for (int32_t n : near_best) c.NearBest = c.NearBest || n == drivers;
    stats.Counts.push_back(c);
  }
  return stats;
}

TEST(VerboseLine, BestCostHalfWidthNearBestRangesSeedAndReport) {
  // The cases cover a run of three joined by a dash, the singular noun, a range with a negative
  // end, and a pair of neighbours, which is written as 5, 6 and not as a range. The last has ten
  // runs: eight are listed, and the number of all the counts follows.
  const struct {
    std::initializer_list<int32_t> near_best;
    int32_t best;
    std::string_view expected;
  } kCases[] = {
      {{16, 17, 18},
       17,
       "staffplan: recommended: 17 drivers (the simulation's best, without a long run for "
       "these tables): 62,137 ± 512 roubles a day (95 %); near-best 16–18; "
       "seed 123; report отчет.htm"},
      {{1},
       1,
       "staffplan: recommended: 1 driver (the simulation's best, without a long run for these "
       "tables): 62,137 ± 512 roubles a day (95 %); near-best 1; seed 123; "
       "report отчет.htm"},
      {{-2, -1, 0, 3, 5, 6, 40},
       0,
       "staffplan: recommended: 0 drivers (the simulation's best, without a long run for "
       "these tables): 62,137 ± 512 roubles a day (95 %); near-best -2…0, 3, 5, 6, "
       "40; seed 123; report отчет.htm"},
      {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 19},
       0,
       "staffplan: recommended: 0 drivers (the simulation's best, without a long run for "
       "these tables): 62,137 ± 512 roubles a day (95 %); near-best 0, 2, 4, 6, 8, "
       "10, 12, 14, … (11 counts in all); seed 123; report отчет.htm"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(VerboseLine(NearBestStats(c.near_best, c.best), "отчет.htm"_cp), c.expected);
  }
}

// The noun agrees with the number, and the figures are grouped as on the page.
TEST(VerboseLine, InRussian) {
  const ScopedMessageLanguage russian(Language::kRussian);
  // The numbers 21, 2 and 11 call for the three Russian forms of the noun: 21 takes the singular,
  // 2 the form for few, and 11 the form for many although it ends in 1. Thousands are parted by a
  // no-break space. The count 11 is not in its near-best list, which the line does not mind.
  const struct {
    std::initializer_list<int32_t> near_best;
    int32_t best;
    std::string_view expected;
  } kCases[] = {
      {{21},
       21,
       "staffplan: рекомендуется: 21 постоянный водитель (лучшее в моделировании: расчёта "
       "долгосрочной перспективы для "
       "этих таблиц нет): 62\u00A0137 ± 512 руб./день (95 %); не "
       "отличить от лучшего: 21; зерно 123; отчёт отчет.htm"},
      {{2, 3},
       2,
       "staffplan: рекомендуется: 2 постоянных водителя (лучшее в моделировании: расчёта "
       "долгосрочной перспективы для "
       "этих таблиц нет): 62\u00A0137 ± 512 руб./день (95 %); не "
       "отличить от лучшего: 2, 3; зерно 123; отчёт отчет.htm"},
      {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 19},
       11,
       "staffplan: рекомендуется: 11 постоянных водителей (лучшее в моделировании: расчёта "
       "долгосрочной перспективы для "
       "этих таблиц нет): 62\u00A0137 ± 512 руб./день (95 %); не "
       "отличить от лучшего: 0, 2, 4, 6, 8, 10, 12, 14, … (всего 11 чисел); зерно 123; отчёт "
       "отчет.htm"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(VerboseLine(NearBestStats(c.near_best, c.best), "отчет.htm"_cp), c.expected);
  }
}

TEST(VerboseLine, SingleWeekHasNoInterval) {
  TRunStats stats = NearBestStats({5, 6}, 5);
  // Both ends are made unknown, while the mean stays: the line keeps the cost and says in words
  // why no interval follows.
  for (TCountStats& c : stats.Counts) c.Ci95Low = c.Ci95High = kNaN;
  const std::string line = VerboseLine(stats, "out.htm");
  EXPECT_EQ(line,
            "staffplan: recommended: 5 drivers (the simulation's best, without a long run for "
            "these tables): 62,137 roubles a day (no interval from a single week); near-best 5, 6; "
            "seed 123; report out.htm");
  EXPECT_NE(line.rfind("staffplan: E", 0), 0u);
}

// The long run of SampleStats' counts 16..18, over a denominator of 2e6, so
// that six decimals meet exact halves: 17 is the optimum, 16 within the
// tolerance (0.5 %), 18 not.
TLongRun SampleLongRun() {
  TLongRun run;
  run.First = 16;
  run.Denominator = 2000000;
  // The sums stand for 1005.0000015, 1000.0000005 and -2000.0000025, each a tie at the seventh
  // decimal. They are built in 128 bits, the type in which the run keeps them.
  run.CostSums = {__int128{2000000} * 1005 + 3, __int128{2000000} * 1000 + 1,
                  -(__int128{2000000} * 2000) - 5};
  run.Optimum = 1;
  // Set by hand: the writers take these flags as given and do not work them out from the
  // tolerance.
  run.PracticallyOptimal = {true, true, false};
  // Left unreduced on purpose of the division: 5 / 10 has to come out as 0.5.
  run.Tolerance = {5, 10};
  run.SuggestedWeeks = 77;
  return run;
}

TEST(WriteSummary, LongRunFiguresAreExactToTheirLastDecimal) {
  TempDir dir;
  TRunStats stats = SampleStats();
  const TLongRun run = SampleLongRun();
  // stats keeps only a pointer, so run has to outlive the writes and the verbose line below.
  stats.LongRun = &run;
  stats.SuggestedWeeks = run.SuggestedWeeks;
  WriteSummaryCsv(stats, dir / "summary.csv");
  const auto records = ParseCsv(ReadFile(dir / "summary.csv"));
  ASSERT_EQ(records.size(), 4u);
  const std::vector<std::string> header =
      SplitNames(std::string(kSummaryColumns) + "," + std::string(kLongRunColumns));
  EXPECT_EQ(records[0], header);
  // 3 / 2e6 = 0.0000015 rounds to even upwards, 1 / 2e6 downwards; a
  // negative difference keeps its sign.
  const std::vector<std::vector<std::string>> expected = {
      {"1005.000002", "5.000001", "1"}, {"1000", "0", "1"}, {"-2000.000002", "-3000.000003", "0"}};
  for (std::size_t row = 1; row < records.size(); ++row) {
    // The long run's three columns stand at the end of the row, after the 18 that each run has.
    const std::vector<std::string> tail(records[row].end() - 3, records[row].end());
    EXPECT_EQ(tail, expected[row - 1]) << "row " << row;
  }

  TScenario scenario;
  WriteSummaryJson(scenario, stats, dir / "summary.json");
  const auto json = nlohmann::json::parse(ReadFile(dir / "summary.json"));
  EXPECT_EQ(json["optimum"], 17);
  EXPECT_EQ(json["optimum_day_cost"], 1000);
  // One pair for the two neighbours, not two pairs of one count each.
  EXPECT_EQ(json["practically_optimal"], nlohmann::json::parse("[[16, 17]]"));
  EXPECT_EQ(json["tolerance_percent"], 0.5);
  EXPECT_EQ(json["suggested_weeks"], 77);
  EXPECT_EQ(json["counts"][0]["expected_day_cost"], 1005.000002);
  EXPECT_EQ(json["counts"][2]["expected_diff_vs_optimum"], -3000.000003);
  EXPECT_EQ(json["counts"][1]["practically_optimal"], true);
  EXPECT_EQ(json["counts"][2]["practically_optimal"], false);

  // Only the beginning is compared, up to the practically optimal counts; the sentence about the
  // simulation's check that follows is left open. The whole line is printed on failure.
  EXPECT_TRUE(VerboseLine(stats, "r.htm")
                  .starts_with("staffplan: recommended: 17 drivers (the long-run optimum, 1,000 "
                               "roubles a day; practically optimal 16, 17); "))
      << VerboseLine(stats, "r.htm");
}

// Shares of a run whose orders add up to none or fewer are not defined:
// unknown in both forms, the other figures as they are.
TEST(WriteSummary, SharesOfNoOrdersAreUnknown) {
  TempDir dir;
  TRunStats stats = SampleStats();
  // Only the middle count loses its shares, so the rows around it show that the flag acts on its
  // own row. Its stored shares are all 0 and would be written as 0 if the flag were passed over.
  stats.Counts[1].SharesDefined = false;
  stats.Counts[1].SharePermanent = stats.Counts[1].ShareHired = 0;
  WriteSummaryCsv(stats, dir / "summary.csv");
  const auto records = ParseCsv(ReadFile(dir / "summary.csv"));
  ASSERT_EQ(records.size(), 4u);
  const std::vector<std::string> shares(records[2].end() - 3, records[2].end());
  EXPECT_EQ(shares, std::vector<std::string>(3, ""));
  // Column 14 is the penalty, the last figure before the shares, and keeps its value.
  EXPECT_EQ(records[2][14], "-5");
  EXPECT_EQ(records[1][15], "0.6666666666666666");
  WriteSummaryJson(TScenario{}, stats, dir / "summary.json");
  const auto json = nlohmann::json::parse(ReadFile(dir / "summary.json"));
  for (const char* key : {"share_permanent", "share_hired", "share_unserved"}) {
    EXPECT_TRUE(json["counts"][1][key].is_null()) << key;
    EXPECT_FALSE(json["counts"][0][key].is_null()) << key;
  }
}

// The long-run figures are divided in 64 bits where they fit, in one 128-bit
// division where ten to the decimals times the denominator fits, and digit
// by digit beyond; each way must round alike, carry into the whole part and
// write whole parts beyond 64 bits.
TEST(LongRunDayCost, RoundsHalfToEvenWhateverTheSizeOfItsNumbers) {
  // Builds the powers in 128 bits, as integer literals of that size do not exist.
  const auto power_of_ten = [](int n) {
    __int128 power = 1;
    while (n-- > 0) power *= 10;
    return power;
  };
  // At six decimals this denominator is too large for a single 128-bit step, so its cases go digit
  // by digit. It is still below the limit of 2^123.
  const __int128 two_120 = __int128{1} << 120;
  // The small denominators take the 64-bit way, 7 and 3 under numerators beyond 64 bits and 10^20
  // the single 128-bit division, and 2^120 the digits one by one. For 15 * 10^13 over 10^20 the
  // value is 0.0000015, a tie after the odd digit 1, so it goes up to 0.000002.
  const struct {
    __int128 num;
    __int128 den;
    const char* text;
  } kCases[] = {
      {2, 3, "0.666667"},
      {-1, 3, "-0.333333"},
      {1, 2000000, "0"},          // a tie, to the even 0
      {-1, 2000000, "0"},         // no sign on a zero
      {39999999, 20000000, "2"},  // a tie on an odd digit carries into the whole
      {19999999, 10000000, "2"},
      {power_of_ten(25) * 7 + 1, 7, "10000000000000000000000000.142857"},
      {-(__int128{1} << 100) - 1, 3, "-422550200076076467165567735125.666667"},
      {power_of_ten(13) * 15, power_of_ten(20), "0.000002"},
      {power_of_ten(20) * 123456789 + power_of_ten(13) * 5, power_of_ten(20), "123456789"},
      {two_120 / 3, two_120, "0.333333"},
      {two_120 / 2 + 1, two_120, "0.5"},
      {two_120 * 3 - 1, two_120, "3"},
  };
  // The wide sums' figures round alike, from the same numbers and beyond
  // 128 bits.
  const auto wide_text = [](const TWideInt& num, const TWideInt& den) {
    // A run of one count, so index 0 is at once the first count and the optimum.
    TLongRun run;
    run.Wide = true;
    run.WideDenominator = den;
    run.WideCostSums = {num};
    run.PracticallyOptimal = {true};
    return LongRunDayCost(run, 0);
  };
  for (const auto& c : kCases) {
    TLongRun run;
    run.Denominator = c.den;
    run.CostSums = {c.num};
    run.PracticallyOptimal = {true};
    // The same numbers go through both representations and must give the same text, so whether a
    // run is kept wide cannot show in its figures.
    EXPECT_EQ(LongRunDayCost(run, 0), c.text) << c.text;
    EXPECT_EQ(wide_text(c.num, c.den), c.text) << c.text;
  }
  // Numbers beyond 128 bits, which only the wide form can hold. In the table below, 5 * 10^40 + 15
  // * 10^33 over 10^40 is 5.0000015 and goes up to the even 2 in the last place, while 5.0000005
  // goes down to 5.
  const TWideInt two_200 = TWideInt(1) << 200, ten_40 = pow(TWideInt(10), 40);
  const struct {
    TWideInt num, den;
    const char* text;
  } kWide[] = {
      {two_200 + 1, 3, "535646014752996758513987364113720867507400997927597611767125.666667"},
      {-(TWideInt(1) << 190) - 7, (TWideInt(1) << 123) - 1, "-147573952589676412928"},
      {5 * ten_40 + 5 * pow(TWideInt(10), 33), ten_40, "5"},  // a tie, to the even 0
      {5 * ten_40 + 15 * pow(TWideInt(10), 33), ten_40, "5.000002"},
  };
  for (const auto& c : kWide) EXPECT_EQ(wide_text(c.num, c.den), c.text) << c.text;
  // Whole roubles: the ties go to the even neighbour too.
  for (const auto& [num, cost] : {std::pair{5, "2 roubles"}, std::pair{7, "4 roubles"}}) {
    TLongRun run;
    run.Denominator = 2;
    run.CostSums = {num};
    run.PracticallyOptimal = {true};
    EXPECT_NE(LongRunText(run).find(cost), std::string::npos) << LongRunText(run);
  }
}

// Whole values in plain digits, on both sides of 2^53, where the gaps
// between doubles grow beyond 1.
TEST(ShortestDecimal, WholeValuesNearTheEndOfExactIntegers) {
  // 2^53 is 9007199254740992, and the cases stand on it, one below it and far above it. 1e22 shows
  // that a large value is written out in all its zeros instead of with an exponent, and -0.0 that
  // the sign of a zero is dropped.
  const struct {
    double value;
    const char* text;
  } kCases[] = {
      {-0.0, "0"},
      {-42500, "-42500"},
      {0x1p53 - 1, "9007199254740991"},
      {-0x1p53 + 1, "-9007199254740991"},
      {0x1p53, "9007199254740992"},
      {0x1p60, "1152921504606846976"},
      {1e22, "10000000000000000000000"},
      {0.5, "0.5"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ShortestDecimal(c.value), c.text) << c.text;
}

}  // namespace

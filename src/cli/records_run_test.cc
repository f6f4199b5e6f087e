// Whole runs with --history beside a scenario: the run as usual plus what
// the records say, or, when they cannot judge, nothing written at all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "records/history_records.h"
#include "test_util.h"

namespace {

using Args = std::vector<std::string>;
using Names = std::vector<std::string>;

const std::string kExamples = STAFFPLAN_TEST_DATA "/../../examples";

// days days from a Monday; orders(i) and hired(i) give each day's cells.
template <class Orders, class Hired>
std::string Days(int days, Orders orders, Hired hired) {
  std::string text = "date;orders;hired\n";
  for (int i = 0; i < days; ++i) {
    text +=
        DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + ";" + orders(i) + ";" + hired(i) + "\n";
  }
  return text;
}

struct Folder {
  TempDir dir;
  explicit Folder(const std::string& records) {
    WriteFile(dir / "s.ini", ReadFile(kExamples + "/scenario.ini"));
    WriteFile(dir / "r.csv", records);
  }
};

TEST(RecordsRun, TheBundledRecordsJudgeTheExamplesAnswerEverywhere) {
  Folder folder(ReadFile(kExamples + "/history.csv"));
  const Args args = {"--seed", "7",      "--history", "r.csv", "--summary",
                     "s.json", "--html", "p.html",    "s.ini"};
  const ProcessResult r = RunStaffplan(folder.dir.path(), args);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string line =
      "staffplan: given 112 days of records, choosing 16 costs at most 0.7 % more than each "
      "resampled history's optimum in 95 % of them; shares of the resamples, which overstate how "
      "sure a count is: 15 drivers is the optimum in 50 % of resampled histories, 16 in 50 %\n";
  EXPECT_TRUE(r.err.ends_with(line)) << r.err;
  EXPECT_NE(r.err.find("staffplan: warning: the records' orders differ by the day of the week"),
            std::string::npos)
      << r.err;
  const std::string json = ReadFile(folder.dir / "s.json");
  EXPECT_NE(json.find("\"records\": {\"days\": 112, \"sundays\": 16, \"resamples\": 1000, "
                      "\"robust\": 16,"),
            std::string::npos);
  EXPECT_NE(json.find("\"weekday\": {\"kruskal_wallis_h\": "), std::string::npos);
  // The shares are the resamples', never offered as the chance a count is right.
  EXPECT_NE(json.find("\"share_of_resamples_optimal\": "), std::string::npos);
  EXPECT_NE(json.find("\"share_of_resamples_practically_optimal\": "), std::string::npos);
  EXPECT_EQ(json.find("\"share_optimal\""), std::string::npos);
  const nlohmann::json parsed = nlohmann::json::parse(json);
  double optimal = 0;
  for (const auto& count : parsed["records"]["counts"]) {
    const double share = count["share_of_resamples_optimal"];
    const double practical = count["share_of_resamples_practically_optimal"];
    EXPECT_LE(share, practical);
    EXPECT_LE(practical, 1.0);
    optimal += share;
  }
  EXPECT_DOUBLE_EQ(optimal, 1.0);  // one optimum a resample
  EXPECT_NE(json.find("\"covers_held_days_only\": false"), std::string::npos);
  EXPECT_NE(ReadFile(folder.dir / "p.html").find("<h2 id=\"records\">"), std::string::npos);
  EXPECT_TRUE(FileExists(folder.dir / "output.htm"));
  // The records' draws leave the simulation's alone: the report is the one
  // the seed gives without them.
  Folder plain(ReadFile(kExamples + "/history.csv"));
  ASSERT_EQ(RunStaffplan(plain.dir.path(), {"--seed", "7", "s.ini"}).exit_status, 0);
  EXPECT_EQ(ReadFile(folder.dir / "output.htm"), ReadFile(plain.dir / "output.htm"));
  // --check judges the records too, and writes nothing.
  Folder check(ReadFile(kExamples + "/history.csv"));
  const ProcessResult checked =
      RunStaffplan(check.dir.path(), {"--check", "--seed", "7", "--history", "r.csv", "s.ini"});
  EXPECT_EQ(checked.exit_status, 0);
  EXPECT_TRUE(checked.err.ends_with(
      line + "s.ini: the scenario would run: 13 counts × 52 weeks, recommended 16\n"))
      << checked.err;
  EXPECT_EQ(ListDir(check.dir.path()), (Names{"r.csv", "s.ini"}));
  // The same seed, the same figures; fewer resamples, others.
  EXPECT_EQ(RunStaffplan(folder.dir.path(), args).err, r.err);
  Args fewer = args;
  fewer.insert(fewer.begin(), {"--resamples", "100"});
  EXPECT_NE(RunStaffplan(folder.dir.path(), fewer).err, r.err);
}

// Records whose answer rests on their busiest days say so, and the
// resampling's line speaks only of the days they hold.
TEST(RecordsRun, RecordsThatMayMissRareDaysSaySo) {
  Folder folder(Days(
      90, [](int i) { return std::to_string(19 + i % 3); },
      [](int i) { return std::to_string(i % 2); }));
  WriteFile(folder.dir / "s.ini", RareDayScenario());
  const ProcessResult r = RunStaffplan(
      folder.dir.path(), {"--seed", "1", "--history", "r.csv", "--summary", "s.json", "s.ini"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.err.find("staffplan: warning: the records, 90 days, hold no day busier than 21 "
                       "orders"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(r.err.ends_with("choosing 21 costs less than 0.1 % more than each resampled "
                              "history's optimum in 95 % of them; shares of the resamples, which "
                              "overstate how sure a count is: 21 drivers is the optimum in every "
                              "resample drawn; these figures cover only the kinds of day the "
                              "records hold\n"))
      << r.err;
  EXPECT_NE(ReadFile(folder.dir / "s.json").find("{\"code\": \"records_may_miss_rare_days\""),
            std::string::npos);
  // --strict counts it as any warning.
  EXPECT_EQ(RunStaffplan(folder.dir.path(), {"--strict", "--check", "--history", "r.csv", "s.ini"})
                .exit_status,
            1);
}

// Records that cannot judge stop the run before anything is touched: the
// report, the summary and the page stay as an earlier run left them.
TEST(RecordsRun, RecordsThatCannotJudgeWriteNothing) {
  const auto count = [](int i) { return std::to_string(12 + i % 9); };
  const auto hired = [](int i) { return std::to_string(i % 4); };
  struct Case {
    const char* name;
    std::string records;
    std::string error;  // the line before the files' warnings
  };
  const Case cases[] = {
      {"fewer than 28 days", Days(27, count, hired),
       "r.csv: error: the records give 27 days, 3 of them Sundays, with hired drivers counted on "
       "both kinds of day: too few to judge how sure the answer is (at least 28 days are needed, "
       "Sundays among them)\n"},
      // The reader's own rule comes first: a table of fewer than 2 days.
      {"no Sundays",
       Days(70, count, [](int i) { return i % 7 == 6 ? std::string() : std::to_string(i % 4); }),
       "r.csv: error: \"Предложение в выходные\" would rest on 0 days (Sundays with hired "
       "drivers), and a table needs at least 2 to be accepted\n"},
      {"the same orders every day",
       Days(
           70, [](int) { return std::string("15"); }, hired),
       "r.csv: error: the orders are 15 on every day of the records: they say nothing of how "
       "the orders vary, so how sure the answer is cannot be judged\n"},
      // Once ran for ever, redrawing resamples that could never be analysed.
      {"more pairs of values than the analysis takes",
       Days(
           6000, [](int i) { return std::to_string(i); },
           [](int i) { return std::to_string(i * 7 % 400); }),
       "r.csv: error: the records give 6,000 distinct orders, 400 distinct counts of hired "
       "drivers on weekdays and 400 on Sundays: 4,800,000 pairs of values, more than the 1,048,576 "
       "the exact analysis of a resample can hold;"},
      {"a row that cannot be read",
       Days(
           70, [](int i) { return i == 5 ? std::string("15,5") : std::to_string(12 + i % 9); },
           hired),
       "r.csv: error: records with rows that cannot be read give no tables: correct those rows "
       "or delete them\n"},
  };
  for (const Case& c : cases) {
    Folder folder(c.records);
    for (const char* name : {"output.htm", "s.json", "p.html"}) WriteFile(folder.dir / name, "old");
    const ProcessResult r =
        RunStaffplan(folder.dir.path(),
                     {"--history", "r.csv", "--summary", "s.json", "--html", "p.html", "s.ini"});
    EXPECT_EQ(r.exit_status, 1) << c.name;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find("staffplan: warning: not updated: 's.json' (--summary)"),
              std::string::npos)
        << c.name << "\n"
        << r.err;
    for (const char* name : {"output.htm", "s.json", "p.html"}) {
      EXPECT_EQ(ReadFile(folder.dir / name), "old") << c.name << " " << name;
    }
    EXPECT_EQ(ListDir(folder.dir.path()),
              (Names{"output.htm", "p.html", "r.csv", "s.ini", "s.json"}))
        << c.name;
  }
}

// The model's checks are warnings like any other: --strict stops the run
// and --init alike before a file is written.
TEST(RecordsRun, StrictStopsOnTheModelsChecks) {
  Folder folder(ReadFile(kExamples + "/history.csv"));
  const ProcessResult run =
      RunStaffplan(folder.dir.path(), {"--strict", "--history", "r.csv", "s.ini"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(run.err.ends_with("staffplan: error: --strict: 1 warning; no file is written\n"))
      << run.err;
  EXPECT_EQ(ListDir(folder.dir.path()), (Names{"r.csv", "s.ini"}));
  // --init answers the same check with a table for Sundays, so it has
  // nothing to warn of.
  const ProcessResult init =
      RunStaffplan(folder.dir.path(), {"--strict", "--init", "plan.ini", "--history", "r.csv"});
  EXPECT_EQ(init.exit_status, 0) << init.err;
  EXPECT_EQ(init.err.find("warning"), std::string::npos) << init.err;
  EXPECT_EQ(ListDir(folder.dir.path()), (Names{"plan.ini", "r.csv", "s.ini"}));
}

// A check that cannot be made says so on standard error and in the
// summary; one that is made says there what it does to the answer.
TEST(RecordsRun, ChecksSayWhatTheyDoOrWhyTheyAreNotMade) {
  std::string records = "date;orders;hired\n";
  for (int i = 0; i < 140; ++i) {
    if (i % 7 == 5) continue;  // no Saturday
    records += DateText(DateOfDay(DayNumber({2024, 1, 1}) + i)) + ";" +
               std::to_string(14 + (i * 7) % 5) + ";" + std::to_string(i % 4) + "\n";
  }
  Folder folder(records);
  const ProcessResult r =
      RunStaffplan(folder.dir.path(), {"--check", "--history", "r.csv", "s.ini"});
  EXPECT_NE(r.err.find("staffplan: the check of the orders by the day of the week is not "
                       "made: a day of the week has fewer than 2 records\n"),
            std::string::npos)
      << r.err;
  ASSERT_EQ(RunStaffplan(folder.dir.path(), {"--history", "r.csv", "--summary", "s.json", "s.ini"})
                .exit_status,
            0);
  EXPECT_NE(ReadFile(folder.dir / "s.json")
                .find("\"weekday\": {\"skipped\": \"a day of the week has fewer than 2 records\"}"),
            std::string::npos);
  EXPECT_EQ(RunStaffplan(folder.dir.path(), {"-q", "--check", "--history", "r.csv", "s.ini"})
                .err.find("is not made"),
            std::string::npos);

  Folder bundled(ReadFile(kExamples + "/history.csv"));
  ASSERT_EQ(RunStaffplan(bundled.dir.path(), {"--history", "r.csv", "--summary", "s.json", "s.ini"})
                .exit_status,
            0);
  const std::string json = ReadFile(bundled.dir / "s.json");
  EXPECT_NE(json.find("\"optimum_under_check\": 15, \"cost_of_ignoring_percent\": 0.0"),
            std::string::npos)
      << json;
}

}  // namespace

// The page is Russian whatever the run's language: the records' answer in
// the answer box and their findings below it alike.
TEST(RecordsRun, ThePageSaysTheRecordsAnswerInItsOwnLanguage) {
  Folder folder(ReadFile(kExamples + "/history.csv"));
  const ProcessResult r =
      RunStaffplan(folder.dir.path(), {"--lang", "en", "--seed", "7", "--history", "r.csv",
                                       "--html", "p.html", "s.ini"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::string page = ReadFile(folder.dir / "p.html");
  const std::size_t box = page.find("id=\"records-answer\"");
  ASSERT_NE(box, std::string::npos);
  EXPECT_LT(box, page.find("</section>"));
  EXPECT_NE(page.find("По записям (дней: 112, повторных выборок: 1\u00A0000) 15 — оптимум в 50\u00A0% "
                      "выборок; выбор 16 в 95\u00A0% выборок дороже оптимума выборки не более чем "
                      "на 0,7\u00A0%."),
            std::string::npos);
  EXPECT_EQ(page.find("the records'"), std::string::npos);
  EXPECT_NE(r.err.find("the records' orders differ"), std::string::npos) << r.err;
}

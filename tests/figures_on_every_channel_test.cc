// One figure, written alike wherever a person reads it: the -v line, the --max-unserved
// line, the records' line, each finding that quotes a cost, a share or a
// change, the page and the workbook, under Russian and under English. A channel that
// formats its figures by itself writes one of these differently and fails
// here with the channel's name.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/finding_text.h"
#include "analysis/findings.h"
#include "analysis/what_if.h"
#include "messages/figures.h"
#include "platform/translation.h"
#include "records/resampling.h"
#include "summary/what_if_output.h"
#include "test_util.h"

namespace {

const std::string kNbsp = "\u00A0";

struct Figure {
  double value;
  std::string english, russian;
};

// Whole figures (roubles a day, days) and the fractional ones (shares,
// changes, means), as each language writes them.
const Figure kWhole[] = {
    {0, "0", "0"},
    {3700, "3,700", "3" + kNbsp + "700"},
    {48884, "48,884", "48" + kNbsp + "884"},
    {1000000, "1,000,000", "1" + kNbsp + "000" + kNbsp + "000"},
};

std::string ServiceCostLine(double cost) {
  TWhatIf w;
  w.Limit = TServiceLimit{2, 1};
  w.ServiceOptimum = 18;
  w.Days = 7;
  w.ServiceCost = static_cast<int64_t>(cost) * 7;
  w.OptimumCost = w.ServiceCost;
  return ServiceLine(w);
}

std::string RangeEdgeFinding(double cost) {
  Finding f;
  OptimumAtRangeEdge edge;
  edge.smallest = true;
  edge.optimum = 9;
  edge.outside = 8;
  edge.outside_cost = static_cast<int64_t>(cost);
  edge.optimum_cost = 5;
  edge.days = 1;
  f.values = edge;
  return FindingMessage(f);
}

ResampleVerdict Verdict(int64_t days, double regret_percent) {
  ResampleVerdict v;
  v.days = days;
  v.resamples = 100;
  v.robust = 16;
  v.counts = {{16, 60, 80, 0, 0, 0, regret_percent}, {17, 40, 70, 0, 0, 0, 3}};
  return v;
}

TEST(FiguresOnEveryChannel, WholeFiguresAreWrittenAlike) {
  const struct {
    const char* channel;
    std::function<std::string(double)> write;
    std::string english_before, russian_before;  // what stands before the figure
  } channels[] = {
      {"--max-unserved", ServiceCostLine, "18 drivers, ", "18 постоянных водителей, "},
      {"range-edge finding", RangeEdgeFinding, "would cost less (", "обошлись бы дешевле ("},
      {"records' line", [](double days) { return ResampledLine(Verdict(int64_t(days), 1)); },
       "given ", ""},
  };
  for (const auto& c : channels) {
    for (const Figure& f : kWhole) {
      {
        const ScopedMessageLanguage english(Language::kEnglish);
        const std::string text = c.write(f.value);
        EXPECT_NE(text.find(c.english_before + f.english), std::string::npos)
            << c.channel << ": " << text;
      }
      const ScopedMessageLanguage russian(Language::kRussian);
      const std::string text = c.write(f.value);
      EXPECT_NE(text.find(c.russian_before + f.russian), std::string::npos)
          << c.channel << ": " << text;
    }
  }
  for (const Figure& f : kWhole) {
    EXPECT_EQ(FormatWhole(static_cast<int64_t>(f.value)), f.russian) << "the page";
    EXPECT_EQ(FormatNumber(f.value, 0), f.russian) << "the page";
  }
}

// The -v line of a whole run, under each locale, writes the example's
// long-run day cost as the other channels write a figure.
TEST(FiguresOnEveryChannel, TheVerboseLineUnderEachLocale) {
  TempDir dir;
  WriteFile(dir / "s.ini", ReadFile(STAFFPLAN_SOURCE_DIR "/examples/scenario.ini"));
  const struct {
    const char* locale;
    std::string says;
  } cases[] = {
      {"LANG=C", "16 drivers, 48,230 roubles a day"},
      {"LANG=ru_RU.UTF-8", "16 постоянных водителей, 48" + kNbsp + "230 руб./день"},
  };
  for (const auto& c : cases) {
    const ProcessResult r =
        RunStaffplanInLocale(dir.path(), {"--check", "-v", "s.ini"}, {c.locale});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.locale << ": " << r.err;
  }
}

TEST(FiguresOnEveryChannel, SharesAndChangesAreWrittenAlike) {
  Finding weekday;
  weekday.values = DemandDiffersByWeekday{112, 24.7, 0.0004, 1.4, {{6, 12.6, -0.22}}, {}};
  Finding rare;
  rare.values =
      RareDaysMoveAnswer{26, {{RareDaysMoveAnswer::Kind::kOrders, 30, 0.0005, 1.4, {}}}, 21, 29};
  TWhatIf service;
  service.Limit = TServiceLimit{2, 1};
  service.ServiceOptimum = 18;
  service.ServiceCost = 1014;
  service.OptimumCost = 1000;
  const struct {
    const char* channel;
    std::function<std::string()> write;
    std::vector<std::string> english, russian;
  } channels[] = {
      {"weekday finding",
       [&] { return FindingMessage(weekday); },
       {"Sunday -22 %", "mean of 1.4 a day", "p = 0.0004", "112 days"},
       {"воскресенье −22" + kNbsp + "%", "к среднему 1,4 за день", "p = 0,0004"}},
      {"rare-day finding",
       [&] { return FindingMessage(rare); },
       {"(0.05 % of days, about 1.4 in the simulation)"},
       {"(0,05" + kNbsp + "% дней", "ожидается 1,4)"}},
      {"--max-unserved",
       [&] { return ServiceLine(service); },
       {"(+1.4 %)"},
       {"(+1,4" + kNbsp + "%)"}},
      {"records' line",
       [] { return ResampledLine(Verdict(112, 1.4)); },
       {"at most 1.4 % more", "in 60 % of resampled"},
       {"1,4" + kNbsp + "%", "60" + kNbsp + "%"}},
  };
  for (const auto& c : channels) {
    {
      const ScopedMessageLanguage english(Language::kEnglish);
      const std::string text = c.write();
      for (const std::string& e : c.english) {
        EXPECT_NE(text.find(e), std::string::npos) << c.channel << ": " << text;
      }
    }
    const ScopedMessageLanguage russian(Language::kRussian);
    const std::string text = c.write();
    for (const std::string& r : c.russian) {
      EXPECT_NE(text.find(r), std::string::npos) << c.channel << ": " << text;
    }
    EXPECT_EQ(text.find_first_of("0123456789") != std::string::npos &&
                  text.find(" %") != std::string::npos,
              false)
        << c.channel << " puts a breaking space before %: " << text;
  }
  // A p-value below four decimals is written as a bound, from 0.0001 on as
  // itself.
  for (const auto& [p, says] : {std::pair{0.0001, "p = 0.0001"}, {0.00009, "p < 0.0001"}}) {
    Finding drift;
    drift.values = DemandDrifts{60, 0.5, p, 10, 12, {}};
    const ScopedMessageLanguage english(Language::kEnglish);
    EXPECT_NE(FindingMessage(drift).find(says), std::string::npos) << FindingMessage(drift);
  }
  // The page writes the same figures the Russian way.
  EXPECT_EQ(FormatNumber(1.4, 1), "1,4");
  EXPECT_EQ(FormatNumber(0.05, 2), "0,05");
  EXPECT_EQ(FormatNumber(-22, 0), "\u221222");
}

// The workbook's answer sheet, its text cells a line each, read back with
// Debian's python3-openpyxl; empty when the reader is missing.
std::string WorkbookTexts(const std::string& dir) {
  constexpr const char* kReader = R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = [c for r in sheet.iter_rows(values_only=True) for c in r if isinstance(c, str)]
sys.stdout.buffer.write("\n".join(cells).encode())
)";
  const ProcessResult r = RunProcess(dir, {"/usr/bin/python3", "-c", kReader, "s.xlsx"});
  return r.exit_status == 0 ? r.out : "";
}

// The workbook quotes the findings and the practically optimal counts as
// standard error does, grouped by the language's rule, and the seed plain.
TEST(FiguresOnEveryChannel, TheWorkbookWritesAsStandardError) {
  if (RunProcess("/", {"/usr/bin/python3", "-c", "import openpyxl"}).exit_status != 0) {
    GTEST_SKIP() << "python3-openpyxl is missing (make test installs it)";
  }
  TempDir dir;
  WriteFile(dir / "s.ini", RareDayScenario());
  const struct {
    const char* locale;
    std::vector<std::string> says;
    std::string findings;  // the heading the findings stand under
  } cases[] = {
      {"LANG=C", {"(12,000 roubles a day)", "from 1,339 weeks on", "Seed\n18\n"}, "Findings"},
      {"LANG=ru_RU.UTF-8",
       {"(12" + kNbsp + "000 руб./день)", "от 1" + kNbsp + "339 недель", "генератора\n18\n"},
       "Выводы"},
  };
  for (const auto& c : cases) {
    const ProcessResult run = RunStaffplanInLocale(
        dir.path(), {"--seed", "18", "--summary", "s.xlsx", "s.ini"}, {c.locale});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string texts = WorkbookTexts(dir.path());
    for (const std::string& s : c.says) {
      EXPECT_NE(texts.find(s), std::string::npos) << c.locale << ": " << texts;
    }
    // Each finding of the workbook, the lines under its heading, is the
    // line standard error wrote.
    const std::size_t heading = texts.find("\n" + c.findings + "\n");
    ASSERT_NE(heading, std::string::npos) << c.locale << ": " << texts;
    std::stringstream lines(texts.substr(heading + c.findings.size() + 2));
    int quoted = 0;
    for (std::string line; std::getline(lines, line); ++quoted) {
      EXPECT_NE(run.err.find(": " + line + "\n"), std::string::npos) << c.locale << ": " << line;
    }
    EXPECT_EQ(quoted, 2) << c.locale << ": " << texts;
  }
}

}  // namespace

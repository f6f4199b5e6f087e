/*
 * Turns the run's statistics and the scenario into one HTML string and saves it. CompanionPageHtml
 * joins the fragments in reading order: head and style, Answer, Charts, SummaryTable,
 * ScenarioBlock. These helpers return finished markup and keep no state between calls, so the
 * order on the page is the order of concatenation. Element and LegendItem insert text as it is, so
 * text from the scenario must be escaped before it reaches them. A null stats.LongRun drops the
 * long-run paragraph and legend entry and changes the wording about weeks.
 */
#include "report/companion_page.h"

#include <algorithm>

#include "platform/cp1251.h"
#include "platform/file_save.h"
#include "report/chart_svg.h"
#include "report/page_text.h"
#include "sim/exact_analysis.h"

namespace {

// Classes such as answer, scroll, near and best are written into the markup by the functions
// below, so a renamed class must change in both places. The rule for .scenario .scroll is the more
// specific one and lowers the height limit from 32em to 20em for the frequency tables.
constexpr std::string_view kStyle = R"(<style>
body { font-family: "DejaVu Sans", Arial, sans-serif; color: #222; margin: 1.5em auto;
  max-width: 1000px; padding: 0 1em; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #ccc; }
.answer { background: #f3f7fb; border-left: 6px solid #1f4e79; padding: 0.6em 1.2em; }
.answer .headline { font-size: 1.5em; margin: 0.2em 0; }
.answer .headline strong { color: #d62728; font-size: 1.3em; }
.answer dl { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1em; }
.answer dt { color: #555; }
.answer dd { margin: 0; }
.legend span { display: inline-block; margin-right: 1.4em; }
.legend i { display: inline-block; width: 0.9em; height: 0.9em; margin-right: 0.35em;
  vertical-align: -0.1em; border: 1px solid #888; }
svg.chart { display: block; max-width: 100%; height: auto; }
.scroll { overflow: auto; max-height: 32em; border: 1px solid #ddd; }
table { border-collapse: collapse; font-size: 0.85em; font-variant-numeric: tabular-nums; }
th, td { padding: 0.2em 0.5em; border-bottom: 1px solid #e4e4e4; text-align: right;
  white-space: nowrap; }
thead th { position: sticky; top: 0; background: #eef1f4; vertical-align: bottom; }
tr.near > * { background: #eef7ea; }
tr.best > * { background: #ffe3a3; font-weight: bold; }
.scenario { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
.scenario .scroll { max-height: 20em; }
.note { color: #555; font-size: 0.9em; }
</style>
)";

// An element around html; tag may carry attributes after its name.
std::string Element(std::string_view tag, std::string_view html) {
  // html goes in unescaped, which lets callers nest elements and entities but obliges them to
  // escape plain text first.
  std::string out = "<";
  out.append(tag).append(">").append(html).append("</");
  // The closing tag takes the name up to the first space, so a p with a class closes as p. Without
  // a space find gives npos and substr keeps the whole tag.
  return out.append(tag.substr(0, tag.find(' '))).append(">");
}

// Returns the first match, or null if the count is not in the list. The pointer leads into
// stats.Counts and lasts as long as that vector is left unchanged.
const TCountStats* FindCount(const TRunStats& stats, int32_t drivers) {
  for (const TCountStats& c : stats.Counts) {
    if (c.Drivers == drivers) return &c;
  }
  return nullptr;
}

std::string Interval(double low, double high) {
  return FormatAmount(low) + " … " + FormatAmount(high);
}

std::string WeeksText(int64_t weeks) {
  return FormatInteger(weeks) + " " + std::string(PluralForm(weeks, "неделя", "недели", "недель"));
}

// An empty SuggestedWeeks has three meanings, told apart by the order of the tests: with a long
// run, every count in the range is practically optimal; without one, fewer than two batches mean
// there is no estimate, and two or more mean that the best count and its nearest rival cost
// practically the same.
std::string SuggestedWeeksText(const TRunStats& stats) {
  if (stats.LongRun != nullptr) {
    if (!stats.SuggestedWeeks) return "любое: все числа диапазона практически оптимальны";
    const int64_t weeks = *stats.SuggestedWeeks;
    // The comparison is inclusive: with 52 weeks simulated, a suggestion of 52 reads as already
    // enough, while 53 is followed by the 52 simulated.
    return WeeksText(weeks) +
           ", чтобы в 95&nbsp;% прогонов назвать практически оптимальное число " +
           (weeks <= stats.Weeks ? "(смоделированных недель уже достаточно)"
                                 : "(смоделировано " + FormatInteger(stats.Weeks) + ")");
  }
  // One week gives no spread, so it tells nothing about the weeks needed.
  if (!stats.SuggestedWeeks && stats.Batches < 2) {
    return "не оценить по одной неделе: смоделируйте больше недель";
  }
  if (!stats.SuggestedWeeks) {
    return "практически равны: лучшее число и ближайшее к нему отличаются меньше чем на "
           "0,1&nbsp;% затрат, так что больше недель ничего не изменит";
  }
  const int64_t weeks = *stats.SuggestedWeeks;
  return "примерно " + WeeksText(weeks) + ", чтобы уверенно отличить лучшее число от ближайшего " +
         (weeks <= stats.Weeks ? "(смоделированных недель уже достаточно)"
                               : "(смоделировано " + FormatInteger(stats.Weeks) + ")");
}

// The long run's answer, ahead of this run's.
std::string LongRunAnswer(const TRunStats& stats) {
  // Without a long run the result is an empty string, which Answer can put in front of its own
  // headline without a test.
  const TLongRun* run = stats.LongRun;
  if (run == nullptr) return "";
  std::vector<int32_t> set;
  // PracticallyOptimal is indexed by position, not by driver count; Drivers(i) turns the position
  // into the count shown.
  for (std::size_t i = 0; i < run->size(); ++i) {
    if (run->PracticallyOptimal[i]) set.push_back(static_cast<int32_t>(run->Drivers(i)));
  }
  // OptimumDrivers gives a driver count, whereas run->Optimum is the position that DayCost
  // expects.
  return "<p class=\"headline\">В долгосрочной перспективе лучше всего: <strong id=\"optimum\">" +
         FormatInteger(run->OptimumDrivers()) + "</strong></p>\n<p>" +
         FormatAmount(static_cast<double>(run->DayCost(run->Optimum))) +
         " руб./день в среднем за долгий срок (расчёт по таблицам, без случайности); практически "
         "оптимальны (не дороже оптимума больше чем на " +
         FormatNumber(run->Tolerance.Percent(), 2) + "&nbsp;%): " + FormatCountSet(set) + "</p>\n";
}

std::string Answer(const TRunStats& stats) {
  std::string html = "<section class=\"answer\">\n" + LongRunAnswer(stats) +
                     "<p class=\"headline\">Лучшее число "
                     "постоянных водителей: <strong id=\"best\">" +
                     FormatInteger(stats.Best) + "</strong></p>\n<dl>\n";
  // Appends one dt and dd pair to html, which it holds by reference. Both parts are markup, as the
  // notes with span and code below need.
  auto row = [&html](std::string_view term, const std::string& value) {
    html += Element("dt", term) + Element("dd", value) + "\n";
  };
  // If stats.Best is missing from stats.Counts, this row is left out while the headline above
  // still shows the number.
  if (const TCountStats* best = FindCount(stats, stats.Best)) {
    row("Затраты при нём", FormatAmount(best->MeanDayCost) + " руб./день, 95&nbsp;% интервал: " +
                               Interval(best->Ci95Low, best->Ci95High));
  }
  std::vector<int32_t> near;
  for (const TCountStats& c : stats.Counts) {
    if (c.NearBest) near.push_back(c.Drivers);
  }
  row("Не отличить от лучшего", FormatCountSet(near) +
                                    " <span class=\"note\">(95&nbsp;%, с поправкой на число "
                                    "сравнений)</span>");
  row("Смоделировано", WeeksText(stats.Weeks));
  row("Сколько недель нужно", SuggestedWeeksText(stats));
  // std::to_string writes plain digits, so the seed can be copied straight into the --seed option.
  row("Зерно генератора", std::to_string(stats.Seed) +
                              " <span class=\"note\">(тот же расчёт повторит <code>--seed " +
                              std::to_string(stats.Seed) + "</code>)</span>");
  return html + "</dl>\n</section>\n";
}

std::string LegendItem(std::string_view colour, std::string_view text) {
  return "<span><i style=\"background:" + std::string(colour) + "\"></i>" + std::string(text) +
         "</span>";
}

// stats.Counts must not be empty, as MakeChartLayout requires; the caller checks this. report_name
// is plain UTF-8 here, because the chart functions escape their titles themselves.
std::string Charts(const TRunStats& stats, const std::string& report_name) {
  const TChartLayout layout = MakeChartLayout(stats);
  // One part below zero in one count is enough to need the note on how negative parts are drawn;
  // the sum of the parts is not looked at.
  bool negative = false;
  for (const TCountStats& c : stats.Counts) {
    negative = negative || c.DriverPayPerDay < 0 || c.HiredPayPerDay < 0 || c.PenaltyPerDay < 0;
  }
  return "<h2>Среднесуточные затраты</h2>\n<p class=\"legend\">" +
         LegendItem("#1f4e79", "среднее") + LegendItem("#b9d3ec", "95&nbsp;% интервал") +
         LegendItem("#dcefd6", "не отличить от лучшего") + LegendItem("#d62728", "лучшее") +
         (stats.LongRun != nullptr ? LegendItem("#2ca02c", "за долгий срок (точно)") : "") +
         "</p>\n" +
         CostChartSvg(layout, stats, "Среднесуточные затраты по числу водителей, " + report_name) +
         "<h2>Из чего складываются затраты</h2>\n<p class=\"legend\">" +
         LegendItem("#4e79a7", "постоянные водители") + LegendItem("#f28e2b", "наемники") +
         LegendItem("#e15759", "невыполненные заказы") + "</p>\n" +
         SplitChartSvg(layout, stats, "Затраты в день по статьям, " + report_name) +
         (negative ? "<p class=\"note\">Отрицательные статьи отложены вниз от нуля, "
                     "положительные — вверх.</p>\n"
                   : "");
}

// cells must stay in the order of kHeads in SummaryTable, 18 entries in both. Nothing compares the
// two arrays, so a new column has to be added to both at the same position.
std::string SummaryRow(const TCountStats& c, int32_t best) {
  const std::string cells[] = {FormatInteger(c.Drivers),        FormatInteger(c.TotalCost),
                               FormatInteger(c.AvgWeekCost),    FormatInteger(c.AvgDayCost),
                               FormatAmount(c.MeanDayCost),     FormatAmount(c.SeDayCost),
                               FormatAmount(c.Ci95Low),         FormatAmount(c.Ci95High),
                               FormatAmount(c.DiffVsBest),      FormatAmount(c.DiffCi95Low),
                               FormatAmount(c.DiffCi95High),    c.NearBest ? "да" : "нет",
                               FormatAmount(c.DriverPayPerDay), FormatAmount(c.HiredPayPerDay),
                               FormatAmount(c.PenaltyPerDay),   FormatShare(c.SharePermanent),
                               FormatShare(c.ShareHired),       FormatShare(c.ShareUnserved)};
  // The best count is tested first, so a best count that is also near best gets the class best
  // alone.
  std::string html = c.Drivers == best ? "<tr class=\"best\">"
                     : c.NearBest      ? "<tr class=\"near\">"
                                       : "<tr>";
  html += Element("th", cells[0]);
  for (std::size_t i = 1; i < std::size(cells); ++i) html += Element("td", cells[i]);
  return html + "</tr>\n";
}

std::string SummaryTable(const TRunStats& stats) {
  // These are markup, not plain text. Short heads lean on the column to their left: the first pair
  // of bounds belongs to the mean cost, the second to the difference from the best.
  static const char* const kHeads[] = {"Водителей",
                                       "Затраты за все недели",
                                       "Средние в неделю",
                                       "Средние в день",
                                       "Среднее, руб./день",
                                       "Ст. ошибка",
                                       "95&nbsp;%: от",
                                       "до",
                                       "Разница с лучшим",
                                       "95&nbsp;%: от",
                                       "до",
                                       "Не отличить от лучшего",
                                       "Водители, руб./день",
                                       "Наемники, руб./день",
                                       "Штрафы, руб./день",
                                       "Заказы: постоянным",
                                       "наемникам",
                                       "не выполнено"};
  std::string html =
      "<h2>Все варианты</h2>\n<div class=\"scroll\"><table class=\"summary\">\n"
      "<thead><tr>";
  for (const char* head : kHeads) html += Element("th", head);
  html += "</tr></thead>\n<tbody>\n";
  for (const TCountStats& c : stats.Counts) html += SummaryRow(c, stats.Best);
  return html + "</tbody></table></div>\n";
}

// Rows follow the order of table.Entries; an empty table still gets its caption and heads, over an
// empty body.
std::string FreqTable(std::string_view caption, const TFreqTable& table) {
  std::string html = "<div class=\"scroll\"><table>" + Element("caption", caption) +
                     "<thead><tr><th>Значение</th><th>Частота</th></tr></thead><tbody>\n";
  for (const TFreqEntry& e : table.Entries) {
    html += "<tr>" + Element("td", FormatInteger(e.Value)) + Element("td", FormatInteger(e.Freq)) +
            "</tr>\n";
  }
  return html + "</tbody></table></div>\n";
}

// report_name must arrive escaped, since Element inserts it unchanged.
std::string ScenarioBlock(const TScenario& s, const std::string& report_name) {
  const std::string rows[][2] = {
      {"Содержание постоянного водителя", FormatInteger(s.DriverCost) + " руб./день"},
      {"Содержание водителя-наемника", FormatInteger(s.HiredCost) + " руб./день"},
      {"Невыполненный заказ", FormatInteger(s.PenaltyCost) + " руб."},
      {"Постоянных водителей", FormatInteger(s.MinDrivers) + " … " + FormatInteger(s.MaxDrivers)},
      {"Расчетных недель", FormatInteger(s.WeekCount)},
      {"Недельные таблицы в отчёте", s.ShowTables == 1 ? "да" : "нет"},
      {"Отчёт", report_name}};
  std::string html = "<h2>Исходные данные</h2>\n<div class=\"scenario\">\n<table>\n";
  // The inline style wins over the right alignment that the style sheet gives to th.
  for (const auto& row : rows)
    html += "<tr>" + Element("th style=\"text-align:left\"", row[0]) + Element("td", row[1]) +
            "</tr>\n";
  return html + "</table>\n" + FreqTable("Спрос, заказов в день", s.DemandTable) +
         FreqTable("Наемники в будни", s.WeekdaySupply) +
         FreqTable("Наемники в воскресенье", s.WeekendSupply) + "</div>\n";
}

}  // namespace

std::string CompanionPageHtml(const TScenario& scenario, const TRunStats& stats) {
  // The escaped form is for the markup built here. The charts get the unescaped UTF-8 name
  // instead: escaping twice would turn an ampersand into visible entity text.
  const std::string report_name = EscapeCp1251(scenario.ReportFileName);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
      Element("title",
              "Лучшее число водителей: " + FormatInteger(stats.Best) + " — " + report_name) +
      "\n" + std::string(kStyle) +
      "</head>\n<body>\n<h1>Сколько постоянных водителей держать</h1>\n" +
      Element("p class=\"note\"", "Отчёт: " + report_name) + "\n" + Answer(stats);
  // With no counts the charts are skipped, since MakeChartLayout forbids an empty list; the
  // answer, the table and the scenario are still written.
  if (!stats.Counts.empty()) html += Charts(stats, cp1251::ToUtf8(scenario.ReportFileName));
  return html + SummaryTable(stats) + ScenarioBlock(scenario, report_name) + "</body>\n</html>\n";
}

void WriteCompanionPage(std::string_view path_utf8, const TScenario& scenario,
                        const TRunStats& stats) {
  // kUtf8 tells FileSave how the path is encoded; the scenario's own report name, by contrast, is
  // windows-1251.
  FileSave file(path_utf8, FileSave::NameText::kUtf8);
  file.Write(CompanionPageHtml(scenario, stats));
  // Comes after the whole page has gone through Write, so an exception while building or writing
  // leaves this line unreached.
  file.Commit();
}

#include "page/companion_page.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "analysis/exact_analysis.h"
#include "messages/figures.h"
#include "page/chart_svg.h"
#include "page/markup.h"
#include "page/records_section.h"
#include "platform/cp1251.h"
#include "platform/file_save.h"

namespace {

constexpr std::string_view kStyle = R"(<style>
body { font-family: "DejaVu Sans", Arial, sans-serif; color: #222; margin: 1.5em auto;
  max-width: 1240px; padding: 0 1em; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h1, .note, .answer { overflow-wrap: anywhere; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #ccc; }
.answer { background: #f3f7fb; border-left: 6px solid #1f4e79; padding: 0.6em 1.2em; }
.answer .headline { font-size: 1.5em; margin: 0.2em 0; }
.answer .headline strong { color: #d62728; font-size: 1.3em; }
.answer dl { display: grid; grid-template-columns: max-content minmax(0, 1fr); gap: 0.2em 1em; }
.answer dt { color: #555; }
.answer dd { margin: 0; }
.legend span { display: inline-block; margin-right: 1.4em; }
.legend i { display: inline-block; width: 0.9em; height: 0.9em; margin-right: 0.35em;
  vertical-align: -0.1em; border: 1px solid #888; }
svg.chart { display: block; max-width: 100%; height: auto; }
svg.narrow { display: none; }
.scroll { overflow: auto; max-height: 32em; border: 1px solid #ddd; }
.scroll-hint { color: #555; font-size: 0.85em; margin: 0.3em 0; }
table { border-collapse: collapse; font-size: 0.85em; font-variant-numeric: tabular-nums; }
th, td { padding: 0.2em 0.5em; border-bottom: 1px solid #e4e4e4; text-align: right;
  white-space: nowrap; }
thead th { position: sticky; top: 0; background: #eef1f4; vertical-align: bottom;
  white-space: normal; min-width: 4em; }
table.summary tbody th { position: sticky; left: 0; background: #fff; }
table.summary thead th:first-child { position: sticky; left: 0; z-index: 2; }
tr.near > * { background: #eef7ea; }
tr.best > * { background: #ffe3a3; font-weight: bold; }
table.summary tr.near > th { background: #eef7ea; }
table.summary tr.best > th { background: #ffe3a3; }
.scenario { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
.scenario .scroll { max-height: 40em; }
.note { color: #555; font-size: 0.9em; }
@media (max-width: 640px) {
  body { margin: 0.8em auto; }
  .answer { padding: 0.5em 0.8em; }
  .answer .headline { font-size: 1.25em; }
  .answer dl { display: block; }
  .answer dd { margin: 0 0 0.4em; }
  svg.wide { display: none; }
  svg.narrow { display: block; }
}
@page { size: A4 landscape; margin: 10mm; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 10pt; }
  .scroll { overflow: visible; max-height: none; border: 0; }
  .scroll-hint { display: none; }
  thead th, table.summary tbody th, table.summary thead th:first-child { position: static; }
  table.summary { font-size: 7pt; }
  table.summary th, table.summary td { padding: 0.1em 0.3em; }
  svg.narrow { display: none; }
  svg.wide { display: block; }
  svg.chart, tr { break-inside: avoid; }
}
</style>
)";

// An element around html; tag may carry attributes after its name.
std::string Element(std::string_view tag, std::string_view html) {
  std::string out = "<";
  out.append(tag).append(">").append(html).append("</");
  return out.append(tag.substr(0, tag.find(' '))).append(">");
}

// Ranges of near-best counts this many at most; a longer set ends in a count.
constexpr std::size_t kMaxRangesShown = 12;

std::string CountSetText(const std::vector<int32_t>& counts) {
  std::vector<int32_t> shown;
  std::size_t ranges = 0, i = 0;
  for (; i < counts.size() && ranges < kMaxRangesShown; ++ranges) {
    std::size_t j = i;
    while (j + 1 < counts.size() && int64_t{counts[j + 1]} == counts[j] + 1LL) ++j;
    shown.insert(shown.end(), counts.begin() + static_cast<std::ptrdiff_t>(i),
                 counts.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    i = j + 1;
  }
  std::string text = FormatCountSet(shown);
  if (i < counts.size()) {
    text += " … (всего " + FormatInteger(static_cast<int64_t>(counts.size())) + ")";
  }
  return text;
}

std::string Interval(double low, double high) {
  return FormatAmount(low) + " … " + FormatAmount(high);
}

std::string WeeksText(int64_t weeks) {
  return FormatInteger(weeks) + " " + std::string(PluralForm(weeks, "неделя", "недели", "недель"));
}

std::string SuggestedWeeksText(const TRunFigures& run) {
  if (run.LongRun != nullptr) {
    if (!run.SuggestedWeeks) return "любое: все числа диапазона практически оптимальны";
    const int64_t weeks = *run.SuggestedWeeks;
    return WeeksText(weeks) +
           ", чтобы в 95&nbsp;% прогонов назвать практически оптимальное число " +
           (weeks <= run.Weeks ? "(смоделированных недель уже достаточно)"
                               : "(смоделировано " + FormatInteger(run.Weeks) + ")");
  }
  // One week gives no spread, so it tells nothing about the weeks needed.
  if (!run.SuggestedWeeks && run.Batches < 2) {
    return "не оценить по одной неделе: смоделируйте больше недель";
  }
  if (!run.SuggestedWeeks) {
    return "практически равны: лучшее число и ближайшее к нему отличаются меньше чем на "
           "0,1&nbsp;% затрат, так что больше недель ничего не изменит";
  }
  const int64_t weeks = *run.SuggestedWeeks;
  return "примерно " + WeeksText(weeks) + ", чтобы уверенно отличить лучшее число от ближайшего " +
         (weeks <= run.Weeks ? "(смоделированных недель уже достаточно)"
                             : "(смоделировано " + FormatInteger(run.Weeks) + ")");
}

// The long run's answer, ahead of this run's.
std::string LongRunAnswer(const TRunFigures& figures) {
  const TLongRun* run = figures.LongRun;
  if (run == nullptr) return "";
  std::vector<int32_t> set;
  for (std::size_t i = 0; i < run->size(); ++i) {
    if (run->PracticallyOptimal[i]) set.push_back(static_cast<int32_t>(run->Drivers(i)));
  }
  return "<p class=\"headline\">В долгосрочной перспективе лучше всего: <strong id=\"optimum\">" +
         FormatInteger(run->OptimumDrivers()) + "</strong></p>\n<p>" +
         FormatAmount(static_cast<double>(run->DayCost(run->Optimum))) +
         " руб./день в среднем за долгий срок (расчёт по таблицам, без случайности); практически "
         "оптимальны (не дороже оптимума больше чем на " +
         FormatNumber(run->Tolerance.Percent(), 2) + "&nbsp;%): " + CountSetText(set) + "</p>\n";
}

// A cost's range in whole roubles: an open end is one no value reaches.
std::string RangeText(const TWholeRange& range, std::string_view unit) {
  const auto whole = [](__int128 value) {
    return value >= INT64_MIN && value <= INT64_MAX ? FormatInteger(static_cast<int64_t>(value))
                                                    : WholeText(value);
  };
  if (range.Low && range.High) {
    return "от " + whole(*range.Low) + " до " + whole(*range.High) + " " + std::string(unit);
  }
  if (range.Low) return "не меньше " + whole(*range.Low) + " " + std::string(unit);
  if (range.High) return "не больше " + whole(*range.High) + " " + std::string(unit);
  return "любое";
}

// How far each cost may move, the others as written, before the long-run
// optimum changes.
std::string RangingText(const TWhatIf& what_if) {
  const TCostRanges& r = what_if.Ranges;
  const int64_t n = r.Optimum;
  return "<p class=\"ranging\" id=\"ranging\">" + FormatInteger(n) + " " +
         std::string(
             PluralForm(n, "водитель остаётся", "водителя остаются", "водителей остаются")) +
         " оптимальным числом, пока штраф за невыполненный заказ " + RangeText(r.Penalty, "руб.") +
         ", содержание наемника " + RangeText(r.Hired, "руб./день") + " и содержание водителя " +
         RangeText(r.Driver, "руб./день") + " (остальные затраты — как в сценарии).</p>\n";
}

// A percentage as given: its decimals, none when whole.
std::string PercentText(double percent) {
  std::string text = FormatNumber(percent, 6);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == ',') text.pop_back();
  return text;
}

std::string ServiceText(const TWhatIf& what_if) {
  if (!what_if.ServiceOptimum) {
    return "ни одно число диапазона: даже наибольшее оставляет " +
           FormatShare(static_cast<double>(what_if.LargestShare)) + " заказов невыполненными";
  }
  const int64_t n = *what_if.ServiceOptimum;
  std::string text = FormatInteger(n) + " " +
                     std::string(PluralForm(n, "водитель", "водителя", "водителей")) + ", " +
                     FormatAmount(static_cast<double>(what_if.ServiceDayCost)) + " руб./день";
  if (what_if.OptimumDayCost != 0) {
    const long double more =
        (what_if.ServiceDayCost - what_if.OptimumDayCost) / std::fabs(what_if.OptimumDayCost);
    text += " (+" + FormatNumber(static_cast<double>(100 * more), 1) + "&nbsp;% к оптимуму)";
  }
  return text;
}

std::string Answer(const TPageCounts& counts, const TWhatIf* what_if) {
  const TRunFigures& run = counts.Run;
  std::string html = "<section class=\"answer\">\n" + LongRunAnswer(run) +
                     "<p class=\"headline\">Лучшее число "
                     "постоянных водителей: <strong id=\"best\">" +
                     FormatInteger(run.Best) + "</strong></p>\n<dl>\n";
  auto row = [&html](std::string_view term, const std::string& value) {
    html += Element("dt", term) + Element("dd", value) + "\n";
  };
  if (counts.Best) {
    row("Затраты при нём", FormatAmount(counts.Best->MeanDayCost) +
                               " руб./день, 95&nbsp;% интервал: " +
                               Interval(counts.Best->Ci95Low, counts.Best->Ci95High));
  }
  row("Не отличить от лучшего", CountSetText(counts.NearBest) +
                                    " <span class=\"note\">(95&nbsp;%, с поправкой на число "
                                    "сравнений)</span>");
  row("Смоделировано", WeeksText(run.Weeks));
  row("Сколько недель нужно", SuggestedWeeksText(run));
  row("Зерно генератора", std::to_string(run.Seed) +
                              " <span class=\"note\">(тот же расчёт повторит <code>--seed " +
                              std::to_string(run.Seed) + "</code>)</span>");
  if (what_if != nullptr && what_if->Limit) {
    row("Не больше " + PercentText(what_if->Limit->Percent()) + "&nbsp;% невыполненных заказов",
        ServiceText(*what_if));
  }
  html += "</dl>\n";
  if (what_if != nullptr) html += RangingText(*what_if);
  return html + "</section>\n";
}

std::string LegendItem(std::string_view colour, std::string_view text) {
  return "<span><i style=\"background:" + std::string(colour) + "\"></i>" + std::string(text) +
         "</span>";
}

// Least distance between drawn counts, in the chart's units: below it the
// marks would only pile up.
constexpr double kWideGap = 0.5;
constexpr double kNarrowGap = 1.5;

using ChartDrawer = std::string (*)(const TChartLayout&, const TChartData&, std::string_view,
                                    std::string_view);

// A chart in both sizes: the wide one for screens and paper, the narrow one
// for phones.
// The wide chart of the answer's region draws every near-best count it has.
std::string BothSizes(ChartDrawer draw, const TChartData& data, std::string_view title,
                      std::string_view kind, bool region = false) {
  std::string out;
  for (const auto& [size, gap, name] :
       {std::tuple{kWideChart, kWideGap, "wide"}, std::tuple{kNarrowChart, kNarrowGap, "narrow"}}) {
    const TChartLayout layout = MakeChartLayout(data, size);
    const bool wide = std::string_view(name) == "wide";
    out += draw(layout, ThinForWidth(data, layout, gap, region && wide), title,
                std::string(kind) + " " + name);
  }
  return out;
}

// The answer's region takes less than this share of the chart's width: it
// is drawn again, alone.
bool WantsZoom(const TPageCounts& counts) {
  return counts.RegionSize() * 4 < counts.Total();
}

std::string Charts(const TPageCounts& counts, const std::string& report_name,
                   const TWhatIf* what_if) {
  TChartData all;
  all.First = counts.First;
  all.Last = counts.Last;
  all.Best = counts.Run.Best;
  all.NearBest = &counts.NearBest;
  all.Cost = counts.Cost;
  all.Split = counts.Split;
  all.LongRun = counts.Run.LongRun;
  if (what_if != nullptr && what_if->ServiceOptimum) all.Service = *what_if->ServiceOptimum;
  TChartData zoom = all;
  zoom.First = counts.RegionFirst;
  zoom.Last = counts.RegionLast;
  zoom.Cost = counts.RegionCost;
  for (const TPageCount& c : counts.Kept) {
    if (!c.Chart) continue;
    all.Counts.push_back(&c.Stats);
    if (c.Stats.Drivers >= zoom.First && c.Stats.Drivers <= zoom.Last) {
      zoom.Counts.push_back(&c.Stats);
    }
  }
  const std::string cost_legend =
      "<p class=\"legend\">" + LegendItem("#1f4e79", "среднее") +
      LegendItem("#b9d3ec", "95&nbsp;% интервал") +
      LegendItem("#dcefd6", "не отличить от лучшего") + LegendItem("#d62728", "лучшее") +
      (all.LongRun != nullptr ? LegendItem("#2ca02c", "за долгий срок (точно)") : "") + "</p>\n";
  std::string html = "<h2>Среднесуточные затраты</h2>\n" + cost_legend +
                     BothSizes(CostChartSvg, all,
                               "Среднесуточные затраты по числу водителей, " + report_name, "cost");
  if (WantsZoom(counts)) {
    const std::string range = FormatInteger(zoom.First) + "–" + FormatInteger(zoom.Last);
    html += "<h2>Вблизи ответа: " + range + " водителей</h2>\n" + cost_legend +
            BothSizes(CostChartSvg, zoom,
                      "Среднесуточные затраты вблизи ответа, " + range + ", " + report_name,
                      "cost zoom", true);
  }
  html += "<h2>Из чего складываются затраты</h2>\n<p class=\"legend\">" +
          LegendItem("#4e79a7", "постоянные водители") + LegendItem("#f28e2b", "наемники") +
          LegendItem("#e15759", "невыполненные заказы") + "</p>\n" +
          BothSizes(SplitChartSvg, all, "Затраты в день по статьям, " + report_name, "split");
  if (counts.NegativeParts) {
    html +=
        "<p class=\"note\">Отрицательные статьи отложены вниз от нуля, "
        "положительные — вверх.</p>\n";
  }
  return html;
}

// The sweep asked for: the optimum at every point of one cost, or a map of
// it over two.
std::string SweepSection(const TSweepChartData& sweep, const std::string& report_name) {
  const bool grid = sweep.Axes.size() == 2;
  std::string names = SweepAxisName(sweep.Axes.front());
  if (grid) names += " и " + SweepAxisName(sweep.Axes.back());
  std::string html =
      "<h2 id=\"sweep\">Если меняются затраты</h2>\n<p class=\"note\">Оптимум в "
      "долгосрочной перспективе при других значениях: " +
      EscapeMarkup(names) + "; остальное — как в сценарии.</p>\n<p class=\"legend\">";
  if (grid) {
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (const TSweepChartData::Point& p : sweep.Points) {
      low = std::min(low, p.Optimum);
      high = std::max(high, p.Optimum);
    }
    // Every count when few, else a handful spread evenly.
    const int64_t span = high - low;
    const int64_t step = span <= 7 ? 1 : (span + 5) / 6;
    for (int64_t n = low; n <= high; n = n + step > high && n < high ? high : n + step) {
      html += LegendItem(HeatColour(n, low, high), FormatInteger(n) + " вод.");
    }
  } else {
    html += LegendItem("#1f4e79", "оптимум") + LegendItem("#dcefd6", "практически оптимальны");
  }
  html += "</p>\n";
  const std::string title = "Оптимум при других затратах, " + report_name;
  for (const auto& [size, name] :
       {std::pair{kWideChart, "sweep wide"}, std::pair{kNarrowChart, "sweep narrow"}}) {
    html += SweepChartSvg(sweep, size, title, name);
  }
  return html;
}

std::string SummaryRow(const TCountStats& c, int32_t best) {
  const std::string cells[] = {FormatInteger(c.Drivers),       FormatInteger(c.TotalCost),
                               FormatInteger(c.AvgWeekCost),   FormatAmount(c.MeanDayCost),
                               FormatAmount(c.SeDayCost),      FormatAmount(c.Ci95Low),
                               FormatAmount(c.Ci95High),       FormatAmount(c.DiffVsBest),
                               FormatAmount(c.DiffCi95Low),    FormatAmount(c.DiffCi95High),
                               c.NearBest ? "да" : "нет",      FormatAmount(c.DriverPayPerDay),
                               FormatAmount(c.HiredPayPerDay), FormatAmount(c.PenaltyPerDay),
                               FormatShare(c.SharePermanent),  FormatShare(c.ShareHired),
                               FormatShare(c.ShareUnserved)};
  std::string html = c.Drivers == best ? "<tr class=\"best\">"
                     : c.NearBest      ? "<tr class=\"near\">"
                                       : "<tr>";
  html += Element("th", cells[0]);
  for (std::size_t i = 1; i < std::size(cells); ++i) html += Element("td", cells[i]);
  return html + "</tr>\n";
}

std::string ScrollHint(std::string_view what) {
  return "<p class=\"scroll-hint\">" + std::string(what) + "</p>\n";
}

std::string SummaryTable(const TPageCounts& counts) {
  // The report's daily average is the mean rounded: one column holds both.
  static const char* const kHeads[] = {"Водителей",
                                       "Затраты за все недели",
                                       "Средние в неделю",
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
  const int64_t rows = counts.TableRows(), total = std::max<int64_t>(counts.Total(), 0);
  std::string html = rows < total ? "<h2>Варианты</h2>\n" : "<h2>Все варианты</h2>\n";
  if (rows < total) {
    const std::string region = FormatInteger(counts.RegionFirst) + " до " +
                               FormatInteger(counts.RegionLast) + " водителей вокруг ответа";
    html += "<p class=\"note\" id=\"left-out\">В таблице " + FormatInteger(rows) + " из " +
            FormatInteger(total) + " вариантов: " +
            (counts.RegionTableStep == 1
                 ? "все от " + region
                 : "каждый " + FormatInteger(counts.RegionTableStep) + "-й от " + region) +
            " и каждый " + FormatInteger(counts.TableStep) + "-й из остальных; не показаны " +
            FormatInteger(total - rows) +
            ". Все варианты — в файле, который пишет "
            "<code>--summary</code>.</p>\n";
  }
  html += ScrollHint(
              "Таблица прокручивается вниз и, если не помещается, вбок; "
              "число водителей остаётся на виду.") +
          "<div class=\"scroll\" tabindex=\"0\"><table class=\"summary\">\n<thead><tr>";
  for (const char* head : kHeads) html += Element("th", head);
  html += "</tr></thead>\n<tbody>\n";
  for (const TPageCount& c : counts.Kept) {
    if (c.Table) html += SummaryRow(c.Stats, counts.Run.Best);
  }
  return html + "</tbody></table></div>\n";
}

// Tables longer than this scroll inside a box of their own.
constexpr std::size_t kLongFreqTable = 24;

std::string FreqTable(std::string_view caption, const TFreqTable& table) {
  const bool scroll = table.Entries.size() > kLongFreqTable;
  std::string html = std::string(scroll ? "<div>" + ScrollHint("Прокручивается вниз.") +
                                              "<div class=\"scroll\" tabindex=\"0\">"
                                        : "<div>") +
                     "<table>" + Element("caption", caption) +
                     "<thead><tr><th>Значение</th><th>Частота</th></tr></thead><tbody>\n";
  for (const TFreqEntry& e : table.Entries) {
    html += "<tr>" + Element("td", FormatInteger(e.Value)) + Element("td", FormatInteger(e.Freq)) +
            "</tr>\n";
  }
  return html + "</tbody></table></div>" + (scroll ? "</div>" : "") + "\n";
}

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
  for (const auto& row : rows)
    html += "<tr>" + Element("th style=\"text-align:left;white-space:normal\"", row[0]) +
            Element("td style=\"white-space:normal;overflow-wrap:anywhere\"", row[1]) + "</tr>\n";
  return html + "</table>\n" + FreqTable("Спрос, заказов в день", s.DemandTable) +
         FreqTable("Наемники в будни", s.WeekdaySupply) +
         FreqTable("Наемники в воскресенье", s.WeekendSupply) + "</div>\n";
}

}  // namespace

std::string CompanionPageHtml(const TScenario& scenario, const TPageCounts& counts,
                              const TPageWhatIf& what_if) {
  const std::string report_name = EscapeCp1251(scenario.ReportFileName);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
      Element("title",
              "Лучшее число водителей: " + FormatInteger(counts.Run.Best) + " — " + report_name) +
      "\n" + std::string(kStyle) +
      "</head>\n<body>\n<h1>Сколько постоянных водителей держать</h1>\n" +
      Element("p class=\"note\"", "Отчёт: " + report_name) + "\n" + Answer(counts, what_if.Answer);
  const std::string name = cp1251::ToUtf8(scenario.ReportFileName);
  if (!counts.Kept.empty()) html += Charts(counts, name, what_if.Answer);
  if (what_if.Sweep != nullptr && !what_if.Sweep->Axes.empty()) {
    html += SweepSection(*what_if.Sweep, name);
  }
  if (what_if.Records != nullptr) html += RecordsSection(*what_if.Records);
  return html + SummaryTable(counts) + ScenarioBlock(scenario, report_name) + "</body>\n</html>\n";
}

std::string CompanionPageHtml(const TScenario& scenario, const TRunStats& stats) {
  return CompanionPageHtml(scenario, PickPageCounts(stats));
}

void WriteCompanionPage(std::string_view path_utf8, const TScenario& scenario,
                        const TRunStats& stats) {
  FileSave file(path_utf8, FileSave::NameText::kUtf8);
  file.Write(CompanionPageHtml(scenario, stats));
  file.Commit();
}

namespace {

std::vector<int32_t> ServiceCounts(const TPageWhatIf& what_if) {
  if (what_if.Answer == nullptr || !what_if.Answer->ServiceOptimum) return {};
  return {static_cast<int32_t>(*what_if.Answer->ServiceOptimum)};
}

}  // namespace

CompanionPageWriter::CompanionPageWriter(const TScenario& scenario, FileSave& file,
                                         const TPageWhatIf& what_if)
    : scenario_(scenario),
      file_(file),
      what_if_(what_if),
      picker_(scenario.MinDrivers, scenario.MaxDrivers, ServiceCounts(what_if)) {}

void CompanionPageWriter::Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) {
  picker_.Begin(run, near_best);
}

void CompanionPageWriter::Count(const TCountStats& count) {
  picker_.Count(count);
}

void CompanionPageWriter::End() {
  file_.Write(CompanionPageHtml(scenario_, picker_.Counts(), what_if_));
  file_.Commit();
}

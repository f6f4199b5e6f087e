#include "page/records_section.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/finding_text.h"
#include "messages/figures.h"
#include "page/markup.h"
#include "platform/translation.h"

namespace {

// Counts shown at most: those ever optimal or practically optimal and the
// robust choice come first, the nearest to it when there are more.
constexpr std::size_t kMostShown = 40;

std::vector<const ResampledCount*> Shown(const ResampleVerdict& v) {
  std::vector<const ResampledCount*> shown;
  for (const ResampledCount& c : v.counts) {
    if (c.optimal > 0 || c.practical > 0 || c.drivers == v.robust) shown.push_back(&c);
  }
  if (shown.size() > kMostShown) {
    std::stable_sort(shown.begin(), shown.end(), [&v](const auto* a, const auto* b) {
      return std::llabs(a->drivers - v.robust) < std::llabs(b->drivers - v.robust);
    });
    shown.resize(kMostShown);
    std::sort(shown.begin(), shown.end(),
              [](const auto* a, const auto* b) { return a->drivers < b->drivers; });
  }
  return shown;
}

// As the rest of the page writes figures: a decimal comma, grouped digits.
std::string Fixed(double value, int decimals) {
  return FormatNumber(value, decimals);
}

// Bars of the share of resampled histories in which each count is the
// optimum, the robust choice darker, its 95th-percentile regret beneath.
std::string ShareChart(const std::vector<const ResampledCount*>& shown, const ResampleVerdict& v) {
  constexpr int kBar = 28, kHeight = 120, kTop = 16, kBottom = 34;
  const int width = static_cast<int>(shown.size()) * kBar + 8;
  const auto b = static_cast<double>(std::max<int64_t>(v.resamples, 1));
  // Across the page's width, at most twice its own size so that few bars
  // do not turn into slabs.
  std::string svg = "<svg class=\"records\" style=\"max-width:" + std::to_string(2 * width) +
                    "px\" role=\"img\" viewBox=\"0 0 " + std::to_string(width) +
                    " " + std::to_string(kTop + kHeight + kBottom) + "\" width=\"" +
                    std::to_string(width) +
                    "\"><title>" +
                    EscapeMarkup(Tr("Share of resampled histories in which the count of drivers "
                                    "is optimal")) +
                    "</title>\n";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const ResampledCount& c = *shown[i];
    const double share = static_cast<double>(c.optimal) / b;
    const int h = static_cast<int>(std::lround(share * kHeight));
    const int x = 4 + static_cast<int>(i) * kBar;
    svg += "<rect x=\"" + std::to_string(x + 3) + "\" y=\"" + std::to_string(kTop + kHeight - h) +
           "\" width=\"" + std::to_string(kBar - 6) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + (c.drivers == v.robust ? "#1f4e79" : "#8fb3d9") + "\"><title>" +
           FormatInteger(c.drivers) + " вод.: оптимум в " + Fixed(100 * share, 1) +
           " % выборок, 95-й процентиль сожаления " + Fixed(c.regret_p95_percent, 2) +
           " %</title></rect>\n";
    svg += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" +
           std::to_string(kTop + kHeight + 13) + "\" text-anchor=\"middle\" font-size=\"11\">" +
           FormatInteger(c.drivers) + "</text>\n";
    svg += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" +
           std::to_string(kTop + kHeight + 27) + "\" text-anchor=\"middle\" font-size=\"11\" " +
           "fill=\"#a33\">" + Fixed(c.regret_p95_percent, 1) + "</text>\n";
    if (share > 0) {
      svg += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" +
             std::to_string(kTop + kHeight - h - 3) + "\" text-anchor=\"middle\" font-size=\"11\">" +
             Fixed(100 * share, 0) + "</text>\n";
    }
  }
  return svg + "</svg>\n";
}

}  // namespace

std::string RecordsSection(const RecordsJudgement& records) {
  const ResampleVerdict& v = records.resampled;
  const std::vector<const ResampledCount*> shown = Shown(v);
  const ResampledCount* robust = nullptr;
  for (const ResampledCount& c : v.counts) {
    if (c.drivers == v.robust) robust = &c;
  }
  std::string html =
      "<h2 id=\"records\">" + EscapeMarkup(Tr("How sure the answer is by the records")) +
      "</h2>\n<p class=\"note\">Записи " +
      EscapeMarkup(records.file) + ": дней " + FormatInteger(v.days) + ", из них воскресений " +
      FormatInteger(v.sundays) + ". Дни записей выбраны заново с возвращением " +
      FormatInteger(v.resamples) +
      " раз (будни и воскресенья отдельно), и для каждой выборки затраты всех чисел водителей "
      "посчитаны точно.</p>\n";
  if (robust != nullptr) {
    html += "<p>Надежный выбор — <strong>" + FormatInteger(v.robust) +
            " вод.</strong>: в 95 % выборок он дороже оптимума выборки не более чем на " +
            Fixed(robust->regret_p95_percent, 2) + " % (" + Fixed(robust->regret_p95, 0) +
            " руб. в день).</p>\n";
  }
  html +=
      "<p class=\"legend\">Столбцы — доля выборок (%), в которых число оптимально; под "
      "числом — 95-й процентиль сожаления, %.</p>\n" +
      ShareChart(shown, v) + "<p class=\"scroll-hint\">" +
      EscapeMarkup(Tr("The table scrolls sideways.")) +
      "</p>\n<div class=\"scroll\" tabindex=\"0\"><table>\n<tr><th>Водителей</th><th>Оптимум, "
      "%</th><th>Практически "
      "оптимально, %</th><th>Среднее сожаление, руб./день</th><th>95-й процентиль, "
      "руб./день</th><th>95-й процентиль, %</th></tr>\n";
  const auto b = static_cast<double>(std::max<int64_t>(v.resamples, 1));
  for (const ResampledCount* c : shown) {
    html += "<tr><td>" + FormatInteger(c->drivers) + "</td><td>" +
            Fixed(100 * static_cast<double>(c->optimal) / b, 1) + "</td><td>" +
            Fixed(100 * static_cast<double>(c->practical) / b, 1) + "</td><td>" +
            Fixed(c->regret_mean, 0) + "</td><td>" + Fixed(c->regret_p95, 0) + "</td><td>" +
            Fixed(c->regret_p95_percent, 2) + "</td></tr>\n";
  }
  html += "</table></div>\n";
  for (const Finding& finding : records.model.findings) {
    html += "<p class=\"note\">" + EscapeMarkup(FindingMessage(finding)) + "</p>\n";
  }
  return html;
}

/*
 * Writes the page's HTML on how well the answer holds when the records' days are drawn again.
 * RecordsSection puts together a note on the draws, a sentence on the robust choice, a bar chart,
 * a table and the model's findings. Chart and table are fed by one selection from Shown, so they
 * list the same counts in the same order. That selection points into the verdict's own counts,
 * which must stay in place and unchanged until the HTML is built. Shares are taken of the number
 * of resamples.
 */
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

// The pointers refer to elements of v.counts, so they hold only as long as v does. Up to the limit
// the counts keep the order of v.counts; beyond it the nearest to the robust choice are taken and
// put in ascending order.
std::vector<const ResampledCount*> Shown(const ResampleVerdict& v) {
  std::vector<const ResampledCount*> shown;
  for (const ResampledCount& c : v.counts) {
    if (c.optimal > 0 || c.practical > 0 || c.drivers == v.robust) shown.push_back(&c);
  }
  if (shown.size() > kMostShown) {
    // The robust choice, if it is among the counts, has distance 0 and so survives the cut. Two
    // counts equally far from it keep their order in v.counts, which settles which of them gets
    // the last place. With counts 10 to 1009 all optimal at times and 10 the robust choice, 10 to
    // 49 remain.
    std::stable_sort(shown.begin(), shown.end(), [&v](const auto* a, const auto* b) {
      return std::llabs(a->drivers - v.robust) < std::llabs(b->drivers - v.robust);
    });
    shown.resize(kMostShown);
    // The cut left the counts ordered by distance; the chart and the table read from fewer drivers
    // to more.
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
  // A slot of 28 for each bar and 4 at either side: three bars make 92.
  const int width = static_cast<int>(shown.size()) * kBar + 8;
  // A verdict with no resamples would otherwise divide by zero; with 1 in its place a count of 0
  // gives a share of 0.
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
    // SVG's y grows downwards, so a bar starts at its top: a share of 0.25 gives a height of 30
    // and a y of 16 + 120 - 30 = 106. A full share reaches y 16, and its label at 13 still fits in
    // the space kept above.
    const int h = static_cast<int>(std::lround(share * kHeight));
    const int x = 4 + static_cast<int>(i) * kBar;
    svg += "<rect x=\"" + std::to_string(x + 3) + "\" y=\"" + std::to_string(kTop + kHeight - h) +
           "\" width=\"" + std::to_string(kBar - 6) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + (c.drivers == v.robust ? "#1f4e79" : "#8fb3d9") + "\"><title>" +
           EscapeMarkup(Format(TrN(c.drivers,
                                   "{1} driver: the optimum in {2} % of resampled histories, "
                                   "the 95th percentile of regret {3} %",
                                   "{1} drivers: the optimum in {2} % of resampled histories, "
                                   "the 95th percentile of regret {3} %"),
                               FormatInteger(c.drivers), Fixed(100 * share, 1),
                               Fixed(c.regret_p95_percent, 2))) +
           "</title></rect>\n";
    svg += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" +
           std::to_string(kTop + kHeight + 13) + "\" text-anchor=\"middle\" font-size=\"11\">" +
           FormatInteger(c.drivers) + "</text>\n";
    svg += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" +
           std::to_string(kTop + kHeight + 27) + "\" text-anchor=\"middle\" font-size=\"11\" " +
           "fill=\"#a33\">" + Fixed(c.regret_p95_percent, 1) + "</text>\n";
    // A count may be shown for being practically optimal or robust without ever being the optimum;
    // it then has a bar of no height and no label over it. A share of 0.004 also rounds to height
    // 0 but does get its label.
    if (share > 0) {
      svg += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" +
             std::to_string(kTop + kHeight - h - 3) + "\" text-anchor=\"middle\" font-size=\"11\">" +
             Fixed(100 * share, 0) + "</text>\n";
    }
  }
  return svg + "</svg>\n";
}

// Where the resampled histories come from: the records' days, Sundays
// among them, and how many times they were drawn.
std::string RecordsNote(const RecordsJudgement& records) {
  const ResampleVerdict& v = records.resampled;
  // Days and Sundays are worded apart from the sentence, because a plural form can follow just one
  // number and the sentence has two.
  const std::string days = Format(TrN(v.days, "{1} day", "{1} days"), FormatInteger(v.days));
  const std::string sundays =
      Format(TrN(v.sundays, "{1} Sunday", "{1} Sundays"), FormatInteger(v.sundays));
  // Escaping comes after the file's name is filled in, so a name such as <r>.csv shows as text
  // instead of being read as a tag.
  return EscapeMarkup(
             Format(Tr("The records {1} hold {2}, {3} among them."), records.file, days, sundays)) +
         " " +
         EscapeMarkup(Format(
             TrN(v.resamples,
                 "The records' days were drawn again with replacement {1} time (weekdays and "
                 "Sundays apart), and for each resampled history the cost of every count of "
                 "drivers was worked out exactly.",
                 "The records' days were drawn again with replacement {1} times (weekdays and "
                 "Sundays apart), and for each resampled history the cost of every count of "
                 "drivers was worked out exactly."),
             FormatInteger(v.resamples)));
}

}  // namespace

std::string RecordsSection(const RecordsJudgement& records) {
  const ResampleVerdict& v = records.resampled;
  const std::vector<const ResampledCount*> shown = Shown(v);
  // Stays null when the verdict's robust count has no entry; the sentence is then left out, while
  // the chart and the table are still written.
  const ResampledCount* robust = nullptr;
  for (const ResampledCount& c : v.counts) {
    if (c.drivers == v.robust) robust = &c;
  }
  std::string html = "<h2 id=\"records\">" +
                     EscapeMarkup(Tr("How sure the answer is by the records")) +
                     "</h2>\n<p class=\"note\">" + RecordsNote(records) + "</p>\n";
  if (robust != nullptr) {
    // To a tenth, as standard error says it; a percentile below what one
    // decimal shows is not 0.0.
    const bool tiny = robust->regret_p95_percent < 0.1;
    // The test is on the unrounded figure: 0.0999 is told as less than 0.1 %, though it would
    // round to 0.1, while 0.1 itself is told as at most 0.1 %.
    const std::string sentence(
        tiny ? Tr("The robust choice is {1}: in 95 % of resampled histories it costs less than "
                  "{2} % ({3} roubles a day) more than the history's optimum.")
             : Tr("The robust choice is {1}: in 95 % of resampled histories it costs at most {2} % "
                  "({3} roubles a day) more than the history's optimum."));
    // Here the sentence is escaped before it is filled, the other way round from RecordsNote,
    // because its first argument brings its own strong tags. The text inside those tags is escaped
    // separately.
    html += "<p>" +
            Format(EscapeMarkup(sentence),
                   "<strong>" +
                       EscapeMarkup(Format(TrN(v.robust, "{1} driver", "{1} drivers"),
                                           FormatInteger(v.robust))) +
                       "</strong>",
                   Fixed(tiny ? 0.1 : robust->regret_p95_percent, 1),
                   Fixed(robust->regret_p95, 0)) +
            "</p>\n";
  }
  html += "<p class=\"legend\">" +
          EscapeMarkup(Tr("Bars: the share of resampled histories (%) in which the count is "
                          "optimal; under the count, the 95th percentile of regret, %.")) +
          "</p>\n" + ShareChart(shown, v) + "<p class=\"scroll-hint\">" +
          EscapeMarkup(Tr("Where the table does not fit, it scrolls sideways.")) +
          "</p>\n<div class=\"scroll\" tabindex=\"0\"><table>\n<tr>";
  for (std::string_view head :
       {Tr("Drivers"), Tr("Optimal, % of histories"), Tr("Practically optimal, % of histories"),
        Tr("Mean regret, roubles a day"), Tr("95th percentile of regret, roubles a day"),
        Tr("95th percentile of regret, %")}) {
    html += "<th>" + EscapeMarkup(head) + "</th>";
  }
  html += "</tr>\n";
  // The same divisor as in ShareChart, so that a row and its bar give the same share.
  const auto b = static_cast<double>(std::max<int64_t>(v.resamples, 1));
  for (const ResampledCount* c : shown) {
    html += "<tr><td>" + FormatInteger(c->drivers) + "</td><td>" +
            Fixed(100 * static_cast<double>(c->optimal) / b, 1) + "</td><td>" +
            Fixed(100 * static_cast<double>(c->practical) / b, 1) + "</td><td>" +
            Fixed(c->regret_mean, 0) + "</td><td>" + Fixed(c->regret_p95, 0) + "</td><td>" +
            Fixed(c->regret_p95_percent, 2) + "</td></tr>\n";
  }
  html += "</table></div>\n";
  // The findings come from the model's part of the judgement, not from the resampling, and do not
  // depend on which counts are shown.
  for (const Finding& finding : records.model.findings) {
    html += "<p class=\"note\">" + EscapeMarkup(FindingMessage(finding)) + "</p>\n";
  }
  return html;
}

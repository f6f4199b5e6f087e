/*
 * Writes two sections of the page as HTML strings. AnswerBox starts with the headline and adds the
 * service limit, the findings, the grounds for the answer, the records and the table of costs,
 * leaving out an optional block when its data is absent; RunSection lists the figures of the
 * simulation itself. The helpers return pieces that are joined on as they stand. Where a sentence
 * carries tags, its wording is escaped first through Said and the tags go in afterwards as
 * arguments of Format.
 */
#include "page/answer_box.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/exact_analysis.h"
#include "analysis/finding_text.h"
#include "analysis/plain_range.h"
#include "messages/figures.h"
#include "page/markup.h"
#include "platform/translation.h"

// tag may carry attributes: the closing tag takes only what stands before the first space, so th
// scope="row" closes as th, and a tag without a space is repeated whole. html is inserted as it
// is, so any escaping is up to the caller.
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
  // The limit applies to runs, not to single counts, so a run is never cut in the middle; 16, 17
  // is one run here although it prints as a list. The odd counts from 1 to 25 make thirteen runs,
  // and the loop stops after the twelfth, at 23.
  for (; i < counts.size() && ranges < kMaxRangesShown; ++ranges) {
    std::size_t j = i;
    while (j + 1 < counts.size() && int64_t{counts[j + 1]} == counts[j] + 1LL) ++j;
    shown.insert(shown.end(), counts.begin() + static_cast<std::ptrdiff_t>(i),
                 counts.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    i = j + 1;
  }
  std::string text = FormatCountSet(shown);
  // i is short of the end only when the limit was reached. The number given is the size of the
  // whole set, not of the part left out: 13 for the odd counts from 1 to 25.
  if (i < counts.size()) {
    text += Format(Tr(" … ({1} in all)"), FormatInteger(static_cast<int64_t>(counts.size())));
  }
  return text;
}

std::string PercentMoreText(long double percent) {
  // The second decimal keeps a small difference from vanishing: 0.04 prints as "0,04", where one
  // decimal would give "0,0".
  return FormatNumber(percent, std::fabs(percent) < 1 ? 2 : 1);
}

std::string PercentText(double percent) {
  // Six decimals are written and the idle zeros then taken off. The comma stops the loop, so zeros
  // of the whole part stay: 10 goes from "10,000000" to "10," and then "10", while 2.5 ends as
  // "2,5". This relies on FormatNumber writing a decimal comma whatever the message language.
  std::string text = FormatNumber(percent, 6);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == ',') text.pop_back();
  return text;
}

namespace {

std::string Interval(double low, double high) {
  return FormatRange(FormatAmount(low), FormatAmount(high));
}

std::string WeeksText(int64_t weeks) {
  return Format(TrN(weeks, "{1} week", "{1} weeks"), FormatInteger(weeks));
}

// Whether the weeks simulated reach the weeks needed, and if not, how many
// there were.
std::string WeeksSoFarText(int64_t needed, int64_t simulated) {
  if (needed <= simulated) return std::string(Tr("(the weeks simulated are already enough)"));
  return Format(TrN(simulated, "({1} week simulated)", "({1} weeks simulated)"),
                FormatInteger(simulated));
}

// The share of the cost below which the best count and the nearest one are
// taken as equal, as the simulation's statistics judge it.
constexpr double kEqualPercent = 0.1;

// An empty SuggestedWeeks has three meanings, told apart in this order: with a long run, every
// count is practically optimal; without one and with fewer than two batches, nothing can be
// judged; otherwise the best count and the nearest are practically equal. Testing the batches
// later would report a single week as a tie.
std::string SuggestedWeeksText(const TRunFigures& run) {
  if (run.LongRun != nullptr) {
    if (!run.SuggestedWeeks) {
      return std::string(Tr("any: every count of the range is practically optimal"));
    }
    const int64_t weeks = *run.SuggestedWeeks;
    return Format(Tr("{1}, for the simulation to name a practically optimal count in 95 % of "
                     "simulations {2}"),
                  WeeksText(weeks), WeeksSoFarText(weeks, run.Weeks));
  }
  // One week gives no spread, so it tells nothing about the weeks needed.
  if (!run.SuggestedWeeks && run.Batches < 2) {
    return std::string(Tr("cannot be judged from one week: simulate more weeks"));
  }
  if (!run.SuggestedWeeks) {
    return Format(Tr("practically equal: the best count and the nearest one differ by less than "
                     "{1} % of the cost, so more weeks would change nothing"),
                  FormatNumber(kEqualPercent, 1));
  }
  const int64_t weeks = *run.SuggestedWeeks;
  return Format(Tr("about {1} to tell the best count from the nearest one with confidence {2}"),
                WeeksText(weeks), WeeksSoFarText(weeks, run.Weeks));
}

// The ranges include both ends and are spread into single counts, because CountSetText finds the
// runs itself; 3 to 4 followed by 5 to 8 thus comes out as "3–8". A range whose first exceeds its
// last adds nothing. The counts must fit an int32_t.
std::string CountsText(const std::vector<std::pair<int64_t, int64_t>>& ranges) {
  std::vector<int32_t> set;
  for (const auto& [first, last] : ranges) {
    for (int64_t n = first; n <= last; ++n) set.push_back(static_cast<int32_t>(n));
  }
  return CountSetText(set);
}

// A sentence of the catalog made safe for the page; the page's language is
// set while the page is written.
std::string Said(const std::function<std::string()>& words) {
  // The whole result is escaped, figures included, so words must not return tags: they would show
  // as text.
  return EscapeMarkup(words());
}

bool HasFinding(const std::vector<Finding>* findings, std::string_view code) {
  if (findings == nullptr) return false;
  return std::any_of(findings->begin(), findings->end(),
                     [code](const Finding& f) { return f.Code() == code; });
}

// What the run found, before anything that confirms the answer.
std::string FindingsBlock(const std::vector<Finding>* findings) {
  if (findings == nullptr || findings->empty()) return "";
  std::string html = "<div class=\"findings\" id=\"findings\">\n";
  for (const Finding& f : *findings) {
    html += "<p class=\"finding warning\" data-code=\"" + std::string(f.Code()) + "\"><b>⚠ " +
            Said([] { return std::string(Tr("Warning:")); }) + "</b> " +
            Said([&] { return FindingMessage(f); }) + ".</p>\n";
  }
  return html + "</div>\n";
}

// A neighbour of the optimum against it, in the long run.
std::string NeighbourText(const TLongRun& run, std::size_t i) {
  const long double optimum = run.DayCost(run.Optimum);
  const long double more = run.DiffVsOptimum(i);
  const int64_t n = run.Drivers(i);
  std::string percent = "—";
  // Dividing by the absolute value keeps the sign of more: against an optimum of -200, 5 roubles
  // more are 2.5 %, not -2.5 %. A zero optimum has no percentage, so the dash stays.
  if (optimum != 0) percent = PercentMoreText(100 * more / std::fabs(optimum));
  return Format(TrN(n, "{1} driver costs {2} roubles a day more (+{3} %)",
                    "{1} drivers cost {2} roubles a day more (+{3} %)"),
                FormatInteger(n), FormatNumber(more, 0), percent);
}

// How sure: the exact cost the answer rests on and what its neighbours cost
// more, then whether the simulation bears it out (said once: a run that
// names another count is a warning above).
std::string SureText(const TPageCounts& counts, const TRecommendation& r,
                     const TPageExtras& extras) {
  // LongRun is read without a test, so this may be called only when it is set; AnswerBox relies on
  // FromLongRun for that.
  const TLongRun& run = *counts.Run.LongRun;
  const std::string cost = FormatAmount(static_cast<double>(run.DayCost(run.Optimum)));
  // True only where the tables name an optimum that can be quoted beside the range's best. Where
  // more drivers are always cheaper there is none to quote, and the other sentence is used.
  const bool outside = r.TablesOptimum && !r.TablesOptimum->InsideRange &&
                       !r.TablesOptimum->MoreDriversAlwaysCheaper;
  std::string text =
      outside ? Format(Tr("Within the range the best costs {1} roubles a day, the optimum {2}, "
                          "both worked out exactly from the tables."),
                       cost, FormatAmount(static_cast<double>(r.TablesOptimum->DayCost)))
              : Format(Tr("The long-run optimum costs {1} roubles a day, worked out exactly "
                          "from the tables."),
                       cost);
  std::vector<std::string> neighbours;
  // A neighbour is missing when the optimum stands at that end of the run, and both are when the
  // run has a single count; then the comparison and its full stop are left out.
  if (run.Optimum + 1 < run.size()) neighbours.push_back(NeighbourText(run, run.Optimum + 1));
  if (run.Optimum > 0) neighbours.push_back(NeighbourText(run, run.Optimum - 1));
  for (std::size_t k = 0; k < neighbours.size(); ++k) {
    text += (k == 0 ? " " : "; ") + neighbours[k];
  }
  if (!neighbours.empty()) text += ".";
  // text holds no tags and is escaped whole, but the sentence after it receives a span, so only
  // its template is escaped. Escaping after Format would show the span as text.
  std::string html = "<p class=\"sure\" id=\"sure\">" + Said([&] { return text; }) + " " +
                     Format(Said([] {
                              return std::string(
                                  Tr("Practically optimal (within {1} % of the optimum): {2}."));
                            }),
                            FormatShortest(run.Tolerance.Percent()),
                            "<span id=\"optimal-set\">" + CountsText(r.PracticallyOptimal) +
                                "</span>") +
                     "</p>\n";
  // A disagreement already told as the run_misses_optimum warning is not repeated here. It is
  // still said when that warning is absent, for instance when Findings is null.
  if (r.Agree || !HasFinding(extras.Findings, "run_misses_optimum")) {
    // Unlike the flag above, this one also holds where more drivers are always cheaper, since the
    // check then concerns the best of the range all the same. It marks the paragraph as differing
    // even when r.Agree is true.
    const bool outside = r.TablesOptimum && !r.TablesOptimum->InsideRange;
    html += "<p class=\"check" + std::string(r.Agree && !outside ? "" : " differs") +
            "\" id=\"check\"><b>" +
            Said([outside] { return std::string(outside ? Tr("Within the range:") : Tr("Check:")); }) +
            "</b> " +
            Said([&] { return CheckMessage(r, counts.Run.Weeks); }) + ".</p>\n";
  }
  return html;
}

// The tables' optimum where it lies outside the range asked for: then it
// leads, as a warning, and the range's best follows it.
std::string OutsideHeadline(const TTablesOptimum& o, const TPageCounts& counts, int64_t count) {
  const std::string range = FormatRange(FormatInteger(counts.First), FormatInteger(counts.Last));
  // count is the best within the range and keeps the id answer, even though the optimum leads the
  // sentence.
  const std::string best = "<strong id=\"answer\">" + FormatInteger(count) + "</strong>";
  // In the first case no count is the cheapest, so only the range and its best are named and
  // o.Drivers is not shown. In the second the plural form follows o.Drivers, not count, since that
  // is the number before the noun.
  const std::string text =
      o.MoreDriversAlwaysCheaper
          ? Format(Said([] {
                     return std::string(Tr("Each driver beyond those the busiest day needs "
                                           "lowers the cost, so no count is the cheapest; "
                                           "within the range {1} the best is {2}"));
                   }),
                   range, best)
          : Format(Said([&] {
                     return std::string(
                         TrN(o.Drivers, "The optimum is {1} driver, outside the range {2}; within "
                                        "the range the best is {3}",
                             "The optimum is {1} drivers, outside the range {2}; within the range "
                             "the best is {3}"));
                   }),
                   "<strong id=\"tables-optimum\">" + FormatInteger(o.Drivers) + "</strong>",
                   range, best);
  return "<p class=\"headline outside\" id=\"outside\">" + text + "</p>\n";
}

// The one answer, and what it rests on: the long run with the run as its
// check, or the run alone.
std::string Headline(const TPageCounts& counts, const TRecommendation& r) {
  if (r.TablesOptimum && !r.TablesOptimum->InsideRange) {
    return OutsideHeadline(*r.TablesOptimum, counts, r.Count);
  }
  return "<p class=\"headline\">" +
         Format(Said([] { return std::string(Tr("Keep permanent drivers: {1}")); }),
                "<strong id=\"answer\">" + FormatInteger(r.Count) + "</strong>") +
         "</p>\n";
}

std::string RunAloneText() {
  return "<p class=\"basis\">" + Said([] {
           return std::string(
               Tr("The best count in this simulation. The long run is not worked out: the "
                  "scenario's tables have too many combinations of values. So the answer rests "
                  "on the simulated weeks alone and may be chance; how many weeks are needed is "
                  "said below."));
         }) +
         "</p>\n";
}

// The service level asked for, as a second headline.
std::string ServiceHeadline(const TWhatIf& what_if) {
  const std::string limit = PercentText(what_if.Limit->Percent());
  if (!what_if.ServiceOptimum) {
    return "<p class=\"headline service\" id=\"service-answer\">" +
           Said([&] {
             return Format(Tr("At most {1} % unserved: no count of the range; even the largest "
                              "leaves {2} % of orders unserved"),
                           limit,
                           FormatNumber(100 * static_cast<double>(what_if.LargestShare), 1));
           }) +
           "</p>\n";
  }
  const int64_t n = *what_if.ServiceOptimum;
  std::string more;
  // A share of a zero cost is undefined, so the addition is then left out. With an optimum of 1000
  // and a cost of 1025 the share is 0.025, shown as "+2,5 %".
  if (what_if.OptimumDayCost != 0) {
    const long double share =
        (what_if.ServiceDayCost - what_if.OptimumDayCost) / std::fabs(what_if.OptimumDayCost);
    more = ", <span id=\"service-more\">+" + PercentMoreText(100 * share) + "&nbsp;%</span>";
  }
  return "<p class=\"headline service\" id=\"service-answer\">" +
         Format(Said([] { return std::string(Tr("At most {1} % unserved: {2}")); }), limit,
                "<strong id=\"service\">" + FormatInteger(n) + "</strong>") +
         more + "</p>\n";
}

// What the records say of the answer, in one sentence: how often the most
// often optimal count is the optimum, and the regret of the robust choice.
std::string RecordsText(const RecordsJudgement& records) {
  const ResampleVerdict& v = records.resampled;
  if (!v.Judged() || v.counts.empty()) return "";
  // Both entries are picked in one pass. A tie for the most often optimal goes to the count listed
  // first, as only a larger number replaces it. robust points to the entry for v.robust; without
  // that entry there is no regret to quote and the sentence is dropped.
  const ResampledCount* most = &v.counts.front();
  const ResampledCount* robust = nullptr;
  for (const ResampledCount& c : v.counts) {
    if (c.optimal > most->optimal) most = &c;
    if (c.drivers == v.robust) robust = &c;
  }
  if (robust == nullptr) return "";
  const double b = static_cast<double>(std::max<int64_t>(v.resamples, 1));
  const std::string text = Format(
      Tr("By the records ({1} days, {2} resampled histories): {3} is the optimum in {4} % of "
         "them; choosing {5} costs at most {6} % more than each history's optimum in 95 % of "
         "them."),
      FormatInteger(v.days), FormatInteger(v.resamples), FormatInteger(most->drivers),
      FormatNumber(100 * static_cast<double>(most->optimal) / b, 0), FormatInteger(v.robust),
      FormatNumber(robust->regret_p95_percent, 1));
  return "<p class=\"records-answer\" id=\"records-answer\">" + Said([&] { return text; }) +
         "</p>\n";
}

// A cost's headroom on one side: roubles and the share of its value now.
std::string Headroom(__int128 by, int64_t own) {
  // by is the distance alone; WatchRow puts the sign in front. 500 on a cost of 2000 reads "500
  // (25,0 %)". A cost of zero has no share, so the roubles stand alone. The result holds a
  // character entity and must not be escaped again.
  std::string text = FormatWhole(by);
  if (own != 0) {
    text += "&nbsp;(" +
            PercentMoreText(100 * static_cast<long double>(by) / std::fabs(static_cast<long double>(own))) +
            "&nbsp;%)";
  }
  return text;
}

std::string CountOrDash(const std::optional<int64_t>& count) {
  return count ? FormatInteger(*count) : "—";
}

// One cost's row: its value now, the range the answer holds in, the
// headroom each way, and the answer beyond each end.
std::string WatchRow(std::string_view name, int64_t own, const TWholeRange& exact,
                     const TRangeEnd* beyond) {
  const TPlainRange r = PlainRange(exact, own);
  // low and high say which ends the range has, and the cells follow from them: a missing end gets
  // "no limit" as its headroom and a dash as the answer beyond it.
  const bool low = r.Form == TPlainRangeForm::kBetween || r.Form == TPlainRangeForm::kFrom;
  const bool high = r.Form == TPlainRangeForm::kBetween || r.Form == TPlainRangeForm::kAtMost;
  const std::string any = Said([] { return std::string(Tr("any value")); });
  const std::string open = Said([] { return std::string(Tr("no limit")); });
  const std::string range = low && high ? FormatRange(FormatWhole(r.Low), FormatWhole(r.High))
                            : low       ? Said([&] {
                                      return Format(Tr("at least {1}"), FormatWhole(r.Low));
                                    })
                            : high      ? Said([&] {
                                       return Format(Tr("at most {1}"), FormatWhole(r.High));
                                     })
                                        : any;
  // The order must match the headings in WatchTable after the first, which names the cost. For a
  // cost of 2000 that may lie between 1500 and 2600 the headroom is 500 down and 600 up. A null
  // beyond gives dashes in the last two cells even where an end exists.
  const std::string cells[] = {
      FormatInteger(own), range, low ? "−" + Headroom(own - r.Low, own) : open,
      high ? "+" + Headroom(r.High - own, own) : open,
      beyond != nullptr && low ? CountOrDash(beyond->Below) : "—",
      beyond != nullptr && high ? CountOrDash(beyond->Above) : "—"};
  std::string html = "<tr>" + Element("th scope=\"row\"", name);
  for (const std::string& cell : cells) html += Element("td", cell);
  return html + "</tr>\n";
}

// What to watch: one row a cost, how far it may move before the answer
// changes, and to what.
std::string WatchTable(const TWhatIf& what_if, const TRangeEnds* ends, const TScenario& s) {
  const TCostRanges& r = what_if.Ranges;
  // The caption stands before the scrolling box, so it does not move sideways with the table. The
  // box and the table both take their name from its id, so the three must change together.
  std::string html = Element("p class=\"watch-title\" id=\"watch-caption\"", Said([&] {
                               return Format(Tr("What to watch: {1} stays the answer while each "
                                                "cost stays in its range"),
                                             FormatInteger(r.Optimum));
                             })) +
                     "\n<p class=\"scroll-hint\">" +
                     Said([] {
                       return std::string(Tr("Where the table does not fit, it scrolls sideways."));
                     }) +
                     "</p>\n<div class=\"scroll watch-box\" tabindex=\"0\" role=\"region\" "
                     "aria-labelledby=\"watch-caption\"><table class=\"watch\" id=\"watch\" "
                     "aria-labelledby=\"watch-caption\">\n<thead><tr>";
  for (std::string_view head :
       {Tr("Cost"), Tr("Now"), Tr("The answer holds"), Tr("May fall by"), Tr("May rise by"),
        Tr("Answer below"), Tr("Answer above")}) {
    html += Element("th scope=\"col\"", EscapeMarkup(head));
  }
  html += "</tr></thead>\n<tbody>\n";
  // Each call must take the value, the range and the ends of the same cost. When ends is null the
  // row still shows its range and headroom.
  html += WatchRow(Said([] { return std::string(Tr("Driver, roubles a day")); }), s.DriverCost,
                   r.Driver, ends != nullptr ? &ends->Driver : nullptr);
  html += WatchRow(Said([] { return std::string(Tr("Hired driver, roubles a day")); }),
                   s.HiredCost, r.Hired, ends != nullptr ? &ends->Hired : nullptr);
  html += WatchRow(Said([] { return std::string(Tr("Penalty per unserved order, roubles")); }),
                   s.PenaltyCost, r.Penalty, ends != nullptr ? &ends->Penalty : nullptr);
  return html + "</tbody></table></div>\n";
}

}  // namespace

std::string AnswerBox(const TPageCounts& counts, const TRecommendation& r,
                      const TPageExtras& extras, const TScenario& s) {
  const TWhatIf* what_if = extras.Answer;
  std::string html = "<section class=\"answer\" aria-labelledby=\"answer-title\">\n"
                     "<h2 id=\"answer-title\" class=\"answer-title\">" +
                     Said([] { return std::string(Tr("The answer")); }) + "</h2>\n" +
                     Headline(counts, r);
  if (what_if != nullptr && what_if->Limit) html += ServiceHeadline(*what_if);
  html += FindingsBlock(extras.Findings);
  html += r.FromLongRun ? SureText(counts, r, extras) : RunAloneText();
  if (extras.Records != nullptr) html += RecordsText(*extras.Records);
  if (what_if != nullptr) html += WatchTable(*what_if, extras.Ends, s);
  return html + "</section>\n";
}

std::string RunSection(const TPageCounts& counts) {
  const TRunFigures& run = counts.Run;
  std::string html = "<section class=\"run\" id=\"run\" aria-labelledby=\"run-title\">\n"
                     "<h2 id=\"run-title\">" +
                     Said([] { return std::string(Tr("The simulation")); }) + "</h2>\n<dl>\n";
  // Appends straight to html, so the order of the calls is the order of the rows. term and value
  // go in without escaping, as value may hold tags.
  auto row = [&html](std::string_view term, const std::string& value) {
    html += Element("dt", term) + Element("dd", value) + "\n";
  };
  std::string best = "<span id=\"best\">" + FormatInteger(run.Best) + "</span>";
  // Without statistics for the best count the bare number is shown. Otherwise the span goes into
  // the longer text as its first argument, so the id best marks the number alone in both cases.
  if (counts.Best) {
    best =
        Format(Said([] { return std::string(Tr("{1}: {2} roubles a day, 95 % interval: {3}")); }),
               best, FormatAmount(counts.Best->MeanDayCost),
               Interval(counts.Best->Ci95Low, counts.Best->Ci95High));
  }
  row(Said([] { return std::string(Tr("The simulation's best")); }), best);
  row(Said([] { return std::string(Tr("Indistinguishable from it")); }),
      CountSetText(counts.NearBest) + " <span class=\"note\">" + Said([] {
        return std::string(Tr("(95 %, allowing for the number of comparisons)"));
      }) + "</span>");
  row(Said([] { return std::string(Tr("Simulated")); }), WeeksText(run.Weeks));
  row(Said([] { return std::string(Tr("Weeks needed")); }), SuggestedWeeksText(run));
  // The seed is a figure the user types back, so it is written plain.
  const std::string seed = std::to_string(run.Seed);
  row(Said([] { return std::string(Tr("Seed")); }),
      seed + " <span class=\"note\">" +
          Format(Said([] { return std::string(Tr("({1} repeats the same calculation)")); }),
                 "<code>--seed " + seed + "</code>") +
          "</span>");
  return html + "</dl>\n</section>\n";
}

/*
 * Answers questions about moving costs and the service level from a finished long run, and sweeps
 * the costs. AnswerWhatIf comes first, since WriteSweep takes its service counts for the points.
 * One callback feeds each point to the file or table writer, to the page's chart, or to both. Both
 * steps do nothing without a long run.
 */
#include "cli/what_if_step.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/output_ledger.h"
#include "summary/what_if_output.h"

namespace {

// The suffix must be given in lower case, as only the path's tail is lowered: "x.JSON" matches
// ".json". A path shorter than the suffix is compared whole and cannot match.
bool EndsWithLowerCase(const std::string& path, std::string_view suffix) {
  std::string tail = path.size() >= suffix.size() ? path.substr(path.size() - suffix.size()) : path;
  // tolower is undefined for negative values, which a plain char may hold for bytes of a UTF-8
  // name.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == suffix;
}

}  // namespace

bool EndsWithJson(const std::string& path) {
  return EndsWithLowerCase(path, ".json");
}

bool EndsWithXlsx(const std::string& path) {
  return EndsWithLowerCase(path, ".xlsx");
}

WhatIfAnswers AnswerWhatIf(const TScenario& s, const RunExtras& extras) {
  WhatIfAnswers out;
  // All three members stay empty on this return. Past it, extras.analysis is dereferenced
  // unchecked, so a caller that sets long_run must set analysis too.
  if (!extras.WhatIfWanted() || extras.long_run == nullptr) return out;
  const ExactAnalysis& analysis = *extras.analysis;
  const TLongRun& run = *extras.long_run;
  TWhatIf& answer = out.answer.emplace();
  answer.Ranges = RangeCosts(analysis, s, CostsOf(s), run.OptimumDrivers());
  answer.OptimumDayCost = run.DayCost(run.Optimum);
  answer.Days = run.Days();
  answer.OptimumCost = run.CostSum(run.Optimum);
  if (!extras.html_path.empty()) {
    out.ends = OptimaBeyondRanges(analysis, s, run.Tolerance, answer.Ranges);
  }
  if (extras.max_unserved) {
    const TServiceCounts& service =
        out.service.emplace(CountsMeeting(analysis, s, *extras.max_unserved));
    answer.Limit = extras.max_unserved;
    answer.SharesDefined = service.SharesDefined;
    answer.ServiceOptimum = ServiceOptimum(run, service);
    answer.LargestShare = service.LargestShare;
    answer.LargestUnserved = service.LargestUnserved;
    answer.Orders = service.Orders;
    if (answer.ServiceOptimum) {
      // DayCost and CostSum take a position, not a count of drivers: with First 8, 18 drivers are
      // position 10.
      const auto i = static_cast<std::size_t>(*answer.ServiceOptimum - run.First);
      answer.ServiceDayCost = run.DayCost(i);
      answer.ServiceCost = run.CostSum(i);
    }
  }
  return out;
}

void NoteWhenPlaced(std::vector<std::string>& written, const std::string& path) {
  if (!PlacementHeld()) {
    written.push_back(path);
    return;
  }
  // path is copied because the callback can run after this call returns; written is held by
  // reference and must outlive the hold.
  HoldPlacement([&written, path] { written.push_back(path); });
}

void WriteSweep(const TScenario& s, const RunExtras& extras, const WhatIfAnswers& what_if,
                std::optional<FileSave>& sweep_file, TSweepChartData& chart) {
  if (extras.vary.empty() || extras.long_run == nullptr) return;
  const TTolerance& tolerance = extras.long_run->Tolerance;
  const bool page = !extras.html_path.empty();
  std::optional<SweepOutput> output;
  // With a page and no sweep file, output stays empty and the points go to the chart alone.
  if (sweep_file || !page) {
    const SweepOutput::Form form = !sweep_file                       ? SweepOutput::Form::kTable
                                   : EndsWithJson(extras.sweep_path) ? SweepOutput::Form::kJson
                                                                     : SweepOutput::Form::kCsv;
    output.emplace(form, sweep_file ? &*sweep_file : nullptr, s, extras.vary, tolerance,
                   what_if.service.has_value());
  }
  if (page) chart.Axes = extras.vary;
  SweepCosts(*extras.analysis, s, extras.vary, tolerance,
             what_if.service ? &*what_if.service : nullptr, [&](const TSweepPoint& point) {
               if (output) output->Add(point);
               if (!page) return;
               TSweepChartData::Point& kept = chart.Points.emplace_back();
               // The band starts as the optimum alone, which stands if no practically optimal
               // counts are listed.
               kept.Optimum = kept.BandLow = kept.BandHigh = point.Optimum;
               if (!point.PracticallyOptimal.empty()) {
                 // One band spans from the first run to the last, so runs 13-14 and 16-16 would be
                 // drawn as 13 to 16.
                 kept.BandLow = point.PracticallyOptimal.front().first;
                 kept.BandHigh = point.PracticallyOptimal.back().second;
               }
             });
  if (output) output->Finish();
  if (sweep_file && extras.written != nullptr) NoteWhenPlaced(*extras.written, extras.sweep_path);
}

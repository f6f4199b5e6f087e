// The page room: the companion page, its charts, axes and the counts it
// shows, and the markup it needs. It stands on records, analysis, sim,
// messages and platform, and words what the others found; what the page's
// script needs to find the answer at other costs it asks of the analysis.
//
// The companion page: a self-contained HTML5 page in UTF-8 beside the
// report, for people who would rather look than read. The answer comes
// first, then the charts, a table of the counts and the scenario. It is
// written from the run's statistics; nothing is computed again here. Its
// size is bounded whatever the number of counts: the charts and the table
// show the counts around the answer and a regular sample of the rest.
#ifndef STAFFPLAN_PAGE_COMPANION_PAGE_H_
#define STAFFPLAN_PAGE_COMPANION_PAGE_H_

#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/range_ends.h"
#include "analysis/what_if.h"
#include "page/chart_svg.h"
#include "page/sweep_chart.h"
#include "page/page_counts.h"
#include "platform/file_save.h"
#include "records/records_judgement.h"
#include "sim/run_stats.h"
#include "sim/scenario.h"

// What the page says of moving costs, when the run worked it out.
struct TPageExtras {
  const TWhatIf* Answer = nullptr;         // the cost ranges and the service level
  const TSweepChartData* Sweep = nullptr;  // the sweep asked for
  // What the run found, shown under the answer in the words of the catalog.
  const std::vector<Finding>* Findings = nullptr;
  const RecordsJudgement* Records = nullptr;  // what --history's records say
  const TRangeEnds* Ends = nullptr;           // the answer past each cost's range
  // The scenario's analysis, for the counts' lines the controls need.
  const ExactAnalysis* Analysis = nullptr;
};

// The whole page. stats.Counts is ascending and holds stats.Best.
std::string CompanionPageHtml(const TScenario& scenario, const TRunStats& stats);
std::string CompanionPageHtml(const TScenario& scenario, const TPageCounts& counts,
                              const TPageExtras& what_if = {});

// Saves the page under path (UTF-8, relative to the current folder) with
// the safe save of the report. Raises CreateError or WriteError as the
// report does.
void WriteCompanionPage(std::string_view path_utf8, const TScenario& scenario,
                        const TRunStats& stats);

// The page of a run whose statistics are handed over count by count: keeps
// what the page shows, and writes it into file and puts it in place at the
// end. The scenario's counts are the run's.
class CompanionPageWriter : public RunStatsSink {
 public:
  CompanionPageWriter(const TScenario& scenario, FileSave& file, const TPageExtras& what_if = {});
  void Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) override;
  void Count(const TCountStats& count) override;
  void End() override;

 private:
  const TScenario& scenario_;
  FileSave& file_;
  TPageExtras what_if_;
  PageCountPicker picker_;
};

// Whether the small overview beside a close-up takes log axes: where the
// answer's region would be under a twentieth of a linear count axis and a
// log one gives it more than twice that room.
bool WantsLogCounts(const TPageCounts& counts);

#endif  // STAFFPLAN_PAGE_COMPANION_PAGE_H_

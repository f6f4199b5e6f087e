// The summary room: the per-count statistics as CSV or JSON, the sweep's
// files and table, and the lines of standard error that state the answer.
// It stands on records, analysis, sim, messages and platform.
//
// The run's statistics for other tools: a CSV table with one row per driver
// count, or a JSON object with the seed, the scenario and the same rows.
// Both are UTF-8 and saved like the report, through a temporary file that
// replaces the target only when complete. Every decimal number is the
// shortest text that reads back as the same double, in plain notation
// (never an exponent, "." as the point whatever the locale); a figure that
// one batch cannot give is an empty CSV field or a JSON null.
#ifndef STAFFPLAN_SUMMARY_SUMMARY_H_
#define STAFFPLAN_SUMMARY_SUMMARY_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/exact_analysis.h"
#include "analysis/finding_text.h"
#include "analysis/what_if.h"
#include "platform/file_save.h"
#include "platform/line_writer.h"
#include "records/records_judgement.h"
#include "sim/run_stats.h"
#include "sim/scenario.h"

class RowChunks;  // report/row_chunks.h

// The CSV's header row, without its line end. The JSON's count objects use
// the same names.
inline constexpr std::string_view kSummaryColumns =
    "drivers,total_cost,avg_week_cost,avg_day_cost,mean_day_cost,se_day_cost,ci95_low,ci95_high,"
    "diff_vs_best,diff_ci95_low,diff_ci95_high,near_best,driver_pay_per_day,hired_pay_per_day,"
    "penalty_per_day,share_permanent,share_hired,share_unserved";

// Appended to the header and to every row when the run has its long run.
inline constexpr std::string_view kLongRunColumns =
    "expected_day_cost,expected_diff_vs_optimum,practically_optimal";

// RFC 4180: the header row, then one row per count in ascending order, every
// line ended by CR LF. file_name is windows-1251, as the report's.
void WriteSummaryCsv(const TRunStats& stats, std::string_view file_name);
// The same into a file opened beforehand; puts it in place.
void WriteSummaryCsv(const TRunStats& stats, FileSave& file);

// The CSV written row by row as the statistics are handed over; End puts
// the file in place.
class SummaryCsvWriter : public RunStatsSink {
 public:
  explicit SummaryCsvWriter(FileSave& file);
  ~SummaryCsvWriter() override;
  void Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) override;
  void Count(const TCountStats& count) override;
  void End() override;

 private:
  LineWriter out_;
  const TLongRun* long_run_ = nullptr;
  std::unique_ptr<RowChunks> rows_;  // formats the rows; set by Begin
};

// One object, lines ended by LF. The seed is a decimal string, so that every
// reader keeps all 64 bits.
void WriteSummaryJson(const TScenario& scenario, const TRunStats& stats,
                      std::string_view file_name);
// With what_if, the cost ranges and the service level asked for are added
// after the long run's fields.
void WriteSummaryJson(const TScenario& scenario, const TRunStats& stats, FileSave& file,
                      const TWhatIf* what_if = nullptr);

// The scenario as a JSON object, its closing brace at an indent of two.
void AppendJsonScenario(LineWriter& out, const TScenario& s);
// The shortest text that reads back as the same double, plain notation.
std::string ShortestDecimal(double value);

// The JSON written count by count, what_if as WriteSummaryJson's; End puts
// the file in place.
class SummaryJsonWriter : public RunStatsSink {
 public:
  // findings: what the run found, worded in English whatever the run's
  // language, so that the file is the same in every locale.
  SummaryJsonWriter(const TScenario& scenario, FileSave& file, const TWhatIf* what_if = nullptr,
                    const WordedFindings* findings = nullptr);
  ~SummaryJsonWriter() override;
  void Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) override;
  void Count(const TCountStats& count) override;
  void End() override;
  // What --history's records say, written as the "records" object.
  void SetRecords(const RecordsJudgement* records) { records_ = records; }

 private:
  const TScenario& scenario_;
  LineWriter out_;
  const TWhatIf* what_if_;
  const WordedFindings* findings_;
  const RecordsJudgement* records_ = nullptr;
  const TLongRun* long_run_ = nullptr;
  std::size_t row_ = 0;
  std::unique_ptr<RowChunks> rows_;  // formats the count objects; set by Begin
};

// The closing line of a verbose run, UTF-8 without a line end: the best
// count, its daily cost with the half-width of its 95 % interval, the
// near-best counts as ranges, the seed and the report's name (windows-1251).
std::string VerboseLine(const TRunStats& stats, std::string_view report_name);
// Its long-run part, also the line of --check --verbose: "long-run optimum
// 16 drivers, 48230 roubles a day; practically optimal 16".
std::string LongRunText(const TLongRun& run);

// A long-run figure of count i as decimal text: exact to the last of at
// most six decimals (rounded half to even), no trailing zeros.
std::string LongRunDayCost(const TLongRun& run, std::size_t i);
std::string LongRunDiff(const TLongRun& run, std::size_t i);
// The practically optimal counts as [first, last] ranges, ascending.
std::vector<std::pair<int64_t, int64_t>> PracticallyOptimalRanges(const TLongRun& run);

// The same from the parts a streamed run keeps: best is the best count's
// statistics (none, when it was not handed over), near_best ascending.
std::string VerboseLine(const TRunFigures& run, const TCountStats* best,
                        const std::vector<int32_t>& near_best, std::string_view report_name);

#endif  // STAFFPLAN_SUMMARY_SUMMARY_H_

// How the what-if answers are written: the verbose line of the cost ranges
// and the service level, and the points of a cost sweep as CSV, JSON or a
// table on standard error, one point at a time.
#ifndef STAFFPLAN_SUMMARY_WHAT_IF_OUTPUT_H_
#define STAFFPLAN_SUMMARY_WHAT_IF_OUTPUT_H_

#include <memory>
#include <string>
#include <vector>

#include "analysis/exact_analysis.h"
#include "analysis/what_if.h"
#include "platform/file_save.h"
#include "platform/line_writer.h"

// UTF-8 without a line end: "staffplan: 16 drivers stay optimal while the
// penalty is 3871..6120, ...", then the service level when one was asked.
// An end no planner would price the cost at (see PlainRange) is left open;
// s gives the costs' own values. range_only: the range does not hold the
// tables' optimum, so the line speaks of the range's best.
std::string WhatIfLine(const TWhatIf& what_if, const TScenario& s, bool range_only);

// The service level's part alone, for a run that asked for nothing else:
// "staffplan: at most 2 % unserved: 18 drivers, ...". what_if has a Limit.
std::string ServiceLine(const TWhatIf& what_if);

// The CSV's fixed columns; service_optimum follows when a limit is given.
inline constexpr std::string_view kSweepColumns =
    "driver_cost,hired_cost,penalty_cost,optimum,optimum_day_cost,practically_optimal,"
    "share_permanent,share_hired,share_unserved";

// "15-17", "3, 5-7"; ".." joins a range with a negative end.
std::string RangesText(const std::vector<std::pair<int64_t, int64_t>>& ranges);

class SweepOutput {
 public:
  enum class Form { kCsv, kJson, kTable };
  // file is null for the table on standard error.
  SweepOutput(Form form, FileSave* file, const TScenario& s, const std::vector<TSweepAxis>& axes,
              const TTolerance& tolerance, bool service);
  ~SweepOutput();
  void Add(const TSweepPoint& point);
  // Ends the file and puts it in place.
  void Finish();

 private:
  Form form_;
  std::unique_ptr<LineWriter> out_;
  std::vector<TSweepAxis> axes_;
  bool service_;
  bool first_ = true;
  std::vector<std::size_t> widths_;  // of the table's columns
};

#endif  // STAFFPLAN_SUMMARY_WHAT_IF_OUTPUT_H_

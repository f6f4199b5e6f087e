// The run's answer as a workbook for a planner's spreadsheet: a sheet with
// the answer and the findings in the user's language, a sheet with a row of
// typed figures for every count (the JSON summary's, the exact cost first)
// and a chart of the daily cost, and a sheet with the scenario it answers.
// Written in the spreadsheet library's constant-memory mode, row by row as
// the counts are handed over, so that a large range needs no more memory
// than a small one.
#ifndef STAFFPLAN_SUMMARY_SUMMARY_XLSX_H_
#define STAFFPLAN_SUMMARY_SUMMARY_XLSX_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/finding_text.h"
#include "platform/file_save.h"
#include "sim/run_stats.h"
#include "sim/scenario.h"

// The most counts a workbook holds, a row each.
uint64_t MostWorkbookCounts();

class SummaryXlsxWriter : public RunStatsSink {
 public:
  // findings: worded in the run's own language. The workbook goes to file
  // at End.
  SummaryXlsxWriter(const TScenario& scenario, FileSave& file, const WordedFindings& findings);
  ~SummaryXlsxWriter() override;
  void Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) override;
  void Count(const TCountStats& count) override;
  void End() override;

 private:
  struct Book;
  std::unique_ptr<Book> book_;
};

#endif  // STAFFPLAN_SUMMARY_SUMMARY_XLSX_H_

// The report room: the specified HTML report, its least size and room on the
// disk, and the error note of a rejected scenario. It stands on sim, freq,
// messages and platform; its bytes are fixed, and nothing here speaks of the
// long run.
//
// The HTML report: the scenario restated, one block per driver count (with
// the weekly tables when ShowTables is 1) and the best count. Every literal
// is windows-1251 and every line ends with CR LF.
#ifndef STAFFPLAN_REPORT_REPORT_H_
#define STAFFPLAN_REPORT_REPORT_H_

#include <cstdint>
#include <string_view>

#include "platform/file_save.h"
#include "platform/line_writer.h"
#include "report/report_lines.h"
#include "sim/records.h"
#include "sim/scenario.h"
#include "sim/simulation.h"

// The report's lines, streamed into the report file as they are given. The
// file takes its name only when Save succeeds; before that no failure can
// touch an older file of that name. Creating a Report creates the
// temporary file, so a name that cannot be used fails before anything is
// simulated.
//
// Order of the calls: WriteInput; then either the weekly tables through the
// WeekSink calls while the counts are simulated, or WriteCounts with the
// finished totals; then WriteSummary and Save.
class Report : public WeekSink {
 public:
  explicit Report(const TScenario& scenario);

  void WriteInput();
  // Every count's block without weekly tables.
  void WriteCounts(const TDataTable& data_table);
  void WriteSummary(int32_t best_drivers);
  // After WriteSummary, for a report that waits for other files before it
  // is saved: its text goes to the disk and its buffers are given back.
  void WriteOut() { out_.WriteOut(); }
  void Save();

  // A count's block with its weekly tables, one week at a time.
  void BeginCount(int32_t drivers) override;
  void Week(int32_t drivers, int64_t number, const TWeekRecord& week) override;
  void EndCount(const TDriverTotals& totals) override;

  // Bytes of the report so far.
  uint64_t Size() const { return out_.Size(); }

 private:
  // A line of a label and a number.
  void WriteLabeled(std::string_view label, int64_t value);
  void WriteFreqTable(const TFreqTable& table);
  // The tables of single days that the scenario gives, in the order of
  // their keys; none for a scenario without them.
  void WriteDayTables();
  void WriteDayRow(int32_t drivers, const TDayRecord& day, int d);

  const TScenario& scenario_;
  FileSave file_;
  LineWriter out_;
};

#endif  // STAFFPLAN_REPORT_REPORT_H_

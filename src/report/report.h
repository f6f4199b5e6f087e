// The HTML report: the scenario restated, one block per driver count (with
// the weekly tables when ShowTables is 1) and the best count. Every literal
// is windows-1251 and every line ends with CR LF.
#ifndef STAFFPLAN_REPORT_REPORT_H_
#define STAFFPLAN_REPORT_REPORT_H_

#include <cstdint>
#include <string_view>

#include "platform/cp1251.h"
#include "platform/file_save.h"
#include "platform/line_writer.h"
#include "platform/random.h"
#include "sim/records.h"
#include "sim/scenario.h"

inline constexpr std::string_view DayNames[kDaysPerWeek] = {"Пн"_cp, "Вт"_cp, "Ср"_cp, "Чт"_cp,
                                                            "Пт"_cp, "Сб"_cp, "Вс"_cp};

// The report's lines, streamed into the report file as they are built. The
// file takes its name only when Save succeeds; before that no failure can
// touch an older file of that name.
class Report {
 public:
  explicit Report(const TScenario& scenario);

  void WriteInput();
  void WriteEntry(const TDriverTable& entry);
  void WriteSummary(int32_t best_drivers);
  void Save();

 private:
  // A line of a label and a number.
  void WriteLabeled(std::string_view label, int64_t value);
  void WriteFreqTable(const TFreqTable& table);
  void WriteWeek(const TDriverTable& entry, const TWeekRecord& week, int64_t number);
  void WriteDayRow(int32_t drivers, const TDayRecord& day, int d);

  const TScenario& scenario_;
  FileSave file_;
  LineWriter out_;
};

// Simulates the scenario and writes its report: the input section first,
// each driver count's block as soon as that count is simulated, the best
// count last; then the file is put in place under ReportFileName.
void WriteReport(const TScenario& scenario, RandomSource& random, TDataTable& data_table,
                 int32_t& best_drivers, int64_t& best_cost);

#endif  // STAFFPLAN_REPORT_REPORT_H_

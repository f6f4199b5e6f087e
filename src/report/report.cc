/*
 * Streams the report's fixed texts and the run's numbers, in order, through one LineWriter into
 * the file. WriteCounts drives BeginCount and EndCount itself, so a block has the same frame
 * whether or not weeks are written between them. Most lines are built piece by piece, while day
 * rows are formatted straight into reserved buffer space. Tables are opened and closed by separate
 * texts, so the order of the calls also keeps the markup balanced.
 */
#include "report/report.h"

#include <algorithm>
#include <iterator>

using namespace report_lines;

// Only a reference to the scenario is kept, so it must outlive the Report. file_ is declared
// before out_ and is therefore built first, ready for the writer that takes it.
Report::Report(const TScenario& scenario)
    : scenario_(scenario), file_(scenario.ReportFileName), out_(file_) {}

void Report::WriteInput() {
  const TScenario& s = scenario_;
  out_.AppendLine(kPre);
  out_.AppendLine(kInputHeading);
  WriteLabeled(kDriverCost, s.DriverCost);
  WriteLabeled(kHiredCost, s.HiredCost);
  WriteLabeled(kPenaltyCost, s.PenaltyCost);
  out_.Append(kRange);
  out_.AppendInt(s.MinDrivers);
  out_.Append(kRangeDots);
  out_.AppendInt(s.MaxDrivers);
  out_.EndLine();
  WriteLabeled(kWeekCount, s.WeekCount);
  out_.AppendLine(kDemandHead);
  WriteFreqTable(s.DemandTable);
  out_.AppendLine(kWeekdayHead);
  WriteFreqTable(s.WeekdaySupply);
  out_.AppendLine(kWeekendHead);
  WriteFreqTable(s.WeekendSupply);
  // Each day table's heading starts by closing the table before it. The weekend table or the last
  // day table is thus still open here, and the kTableEnd below closes it.
  WriteDayTables();
  out_.AppendLine(kTableEnd);
  out_.AppendLine(kResultsHeading);
}

void Report::WriteLabeled(std::string_view label, int64_t value) {
  out_.Append(label);
  out_.AppendInt(value);
  out_.EndLine();
}

void Report::WriteDayTables() {
  for (const TGivenDayTable& day : GivenDayTables(scenario_)) {
    out_.Append(kDayTableHead);
    out_.Append(day.Key);
    out_.Append(kDayTableHeadEnd);
    out_.AppendLine(day.Demand ? kDemandLabels : kSupplyLabels);
    WriteFreqTable(*day.Table);
  }
}

void Report::WriteFreqTable(const TFreqTable& table) {
  for (const TFreqEntry& entry : table.Entries) {
    out_.Append(kCell);
    out_.AppendInt(entry.Value);
    out_.Append(kBreak);
    out_.AppendInt(entry.Freq);
    out_.EndLine();
  }
}

void Report::WriteCounts(const TDataTable& data_table) {
  for (const TDriverTotals& totals : data_table) {
    BeginCount(totals.Drivers);
    EndCount(totals);
  }
}

void Report::BeginCount(int32_t drivers) {
  out_.Append(kCountHeading);
  out_.AppendInt(drivers);
  out_.AppendLine(kCountHeadingEnd);
}

void Report::EndCount(const TDriverTotals& totals) {
  WriteLabeled(kTotalCost, totals.TotalCost);
  WriteLabeled(kAvgWeekCost, totals.AvgWeekCost);
  WriteLabeled(kAvgDayCost, totals.AvgDayCost);
  out_.AppendLine(kRule);
}

// A week takes 11 lines: its number, the column heads, seven day rows, the summary and the table's
// end. With the 5 lines from BeginCount and EndCount, a block of two weeks has 27.
void Report::Week(int32_t drivers, int64_t number, const TWeekRecord& week) {
  WriteLabeled(kWeekNumber, number);
  out_.AppendLine(kWeekHead);
  for (int d = 0; d < kDaysPerWeek; ++d) WriteDayRow(drivers, week.Days[d], d);
  out_.Append(kWeekSummary);
  out_.AppendInt(week.WeekCost);
  out_.Append(kBreak);
  out_.AppendInt(week.AvgDayCost);
  out_.EndLine();
  out_.AppendLine(kTableEnd);
}

void Report::WriteDayRow(int32_t drivers, const TDayRecord& day, int d) {
  // The order must follow the columns of kWeekHead after the day's name. More than kRowNumbers
  // values would not compile, but fewer would leave zeros at the end.
  const int64_t cells[kRowNumbers] = {
      drivers,       day.DemandIndex, day.Demand,    day.Shortage, day.SupplyIndex, day.Supply,
      day.HiredUsed, day.Unserved,    day.DriverPay, day.HiredPay, day.PenaltyPay,  day.DayCost};
  // The 2 is the length of a day's name in windows-1251. The copies below do no checks of their
  // own, so whatever is added to the row must be added to this bound too.
  constexpr std::size_t kMaxRow =
      kRowStart.size() + 2 + kRowNumbers * (kCell.size() + kMaxIntTextSize) + kLineEnd.size();
  // One room check for the whole row: the rows are most of the report.
  char* p = out_.Reserve(kMaxRow);
  p = std::copy(kRowStart.begin(), kRowStart.end(), p);
  p = std::copy(DayNames[d].begin(), DayNames[d].end(), p);
  for (int64_t cell : cells) {
    p = std::copy(kCell.begin(), kCell.end(), p);
    p = FormatInt(cell, p);
  }
  p = std::copy(kLineEnd.begin(), kLineEnd.end(), p);
  // The row is usually shorter than the room reserved, so the writer is told where the text really
  // ends.
  out_.Advance(p);
}

void Report::WriteSummary(int32_t best_drivers) {
  out_.AppendLine(kSummaryHeading);
  out_.Append(kBest);
  out_.AppendInt(best_drivers);
  out_.AppendLine(kBestEnd);
}

void Report::Save() {
  out_.Finish();
}

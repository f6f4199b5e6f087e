#include "report/report.h"

#include <algorithm>
#include <iterator>

#include "platform/memory.h"
#include "sim/simulation.h"

Report::Report(const TScenario& scenario)
    : scenario_(scenario), file_(scenario.ReportFileName), out_(file_) {}

void Report::WriteInput() {
  const TScenario& s = scenario_;
  out_.AppendLine("<PRE>");
  out_.AppendLine("<BIG>ИСХОДНЫЕ ДАННЫЕ:</BIG>"_cp);
  WriteLabeled("Содержание постоянного водителя: "_cp, s.DriverCost);
  WriteLabeled("Содержание водителя-наемника: "_cp, s.HiredCost);
  WriteLabeled("Оплата невыполненного задания: "_cp, s.PenaltyCost);
  out_.Append("Расчетный диапозон количества постоянных водителей: "_cp);
  out_.AppendInt(s.MinDrivers);
  out_.Append("..");
  out_.AppendInt(s.MaxDrivers);
  out_.EndLine();
  WriteLabeled("Количество расчетных недель: "_cp, s.WeekCount);
  out_.AppendLine("<B>Спрос:</B><TABLE><TR><TD>Спрос:<BR>Частота:"_cp);
  WriteFreqTable(s.DemandTable);
  out_.AppendLine(
      "</TABLE><B>Предложение по будням:</B><TABLE><TR><TD>Предложение:<BR>Частота:"_cp);
  WriteFreqTable(s.WeekdaySupply);
  out_.AppendLine(
      "</TABLE><B>Предложение по выходным:</B><TABLE><TR><TD>Предложение:<BR>Частота:"_cp);
  WriteFreqTable(s.WeekendSupply);
  out_.AppendLine("</TABLE>");
  out_.AppendLine("<BR><BIG>РАСЧЕТНЫЕ ДАННЫЕ:</BIG>"_cp);
}

void Report::WriteLabeled(std::string_view label, int64_t value) {
  out_.Append(label);
  out_.AppendInt(value);
  out_.EndLine();
}

void Report::WriteFreqTable(const TFreqTable& table) {
  for (const TFreqEntry& entry : table.Entries) {
    out_.Append("<TD>");
    out_.AppendInt(entry.Value);
    out_.Append("<BR>");
    out_.AppendInt(entry.Freq);
    out_.EndLine();
  }
}

void Report::WriteEntry(const TDriverTable& entry) {
  out_.Append("<B>Расчетное количество водителей: "_cp);
  out_.AppendInt(entry.Drivers);
  out_.AppendLine("</B>");
  if (scenario_.ShowTables == 1) {
    int64_t number = 1;
    for (const TWeekRecord& week : entry.Weeks) WriteWeek(entry, week, number++);
  }
  WriteLabeled("Общие затраты за все недели: "_cp, entry.TotalCost);
  WriteLabeled("Средние затраты в неделю: "_cp, entry.AvgWeekCost);
  WriteLabeled("Среднесуточные затраты: "_cp, entry.AvgDayCost);
  out_.Append("<HR style=\"Margin: 20px;\">");
  out_.EndLine();
}

void Report::WriteWeek(const TDriverTable& entry, const TWeekRecord& week, int64_t number) {
  WriteLabeled("Неделя №"_cp, number);
  out_.AppendLine(
      "<TABLE border=1><TR><TD>День<TD>Постоянных водителей<TD>N Спроса<TD>Спрос"
      "<TD>Нехватка водителей<TD>N Предложения<TD>Предложение<TD>Использовано наемников"
      "<TD>Нехватка водителей<TD>Зарплата водителей<TD>Зарплата наемников"
      "<TD>Невыполненные заказы<TD>Общие затраты"_cp);
  for (int d = 0; d < kDaysPerWeek; ++d) WriteDayRow(entry.Drivers, week.Days[d], d);
  out_.Append(
      "<TR><TD colspan=12 align=right>Общие затраты в неделю<BR>Средние затраты в день<TD>"_cp);
  out_.AppendInt(week.WeekCost);
  out_.Append("<BR>");
  out_.AppendInt(week.AvgDayCost);
  out_.EndLine();
  out_.AppendLine("</TABLE>");
}

void Report::WriteDayRow(int32_t drivers, const TDayRecord& day, int d) {
  const int64_t cells[] = {drivers,         day.DemandIndex, day.Demand,     day.Shortage,
                           day.SupplyIndex, day.Supply,      day.HiredUsed,  day.Unserved,
                           day.DriverPay,   day.HiredPay,    day.PenaltyPay, day.DayCost};
  constexpr std::string_view kRowStart = "<TR><TD>";
  constexpr std::string_view kCell = "<TD>";
  constexpr std::size_t kMaxRow =
      kRowStart.size() + 2 + std::size(cells) * (kCell.size() + kMaxIntTextSize) + 2;
  // One room check for the whole row: the rows are most of the report.
  char* p = out_.Reserve(kMaxRow);
  p = std::copy(kRowStart.begin(), kRowStart.end(), p);
  p = std::copy(DayNames[d].begin(), DayNames[d].end(), p);
  for (int64_t cell : cells) {
    p = std::copy(kCell.begin(), kCell.end(), p);
    p = FormatInt(cell, p);
  }
  *p++ = '\r';
  *p++ = '\n';
  out_.Advance(p);
}

void Report::WriteSummary(int32_t best_drivers) {
  out_.AppendLine("<BR><BIG>ПОДВЕДЕНИЕ ИТОГОВ:</BIG>"_cp);
  out_.Append("Оптимальное количество постоянных водителей: <B><BIG>"_cp);
  out_.AppendInt(best_drivers);
  out_.AppendLine("</BIG></B>");
}

void Report::Save() {
  out_.Finish();
}

void WriteReport(const TScenario& scenario, RandomSource& random, TDataTable& data_table,
                 int32_t& best_drivers, int64_t& best_cost) {
  // A run too large for memory fails before anything is created.
  RequireMemory(SimulationMemoryNeed(scenario));
  Report report(scenario);
  report.WriteInput();
  RunSimulation(scenario, random, data_table,
                [&report](const TDriverTable& entry) { report.WriteEntry(entry); });
  SelectBest(data_table, best_drivers, best_cost);
  report.WriteSummary(best_drivers);
  report.Save();
}

// The fixed texts of the report's lines, windows-1251. The writer and the
// least-size bound read the same ones, so the bound cannot drift from the
// bytes.
#ifndef STAFFPLAN_REPORT_REPORT_LINES_H_
#define STAFFPLAN_REPORT_REPORT_LINES_H_

#include <string_view>

#include "platform/cp1251.h"
#include "sim/records.h"

namespace report_lines {

// WriteDayRow copies this itself, since it bypasses the writer's line calls, and counts its two
// bytes in the row's bound.
inline constexpr std::string_view kLineEnd = "\r\n";

// The scenario restated.
inline constexpr std::string_view kPre = "<PRE>";
// The end-to-end test compares the restated scenario's lines with literal texts, spelling
// included, so a change here must be made there as well.
inline constexpr std::string_view kInputHeading = "<BIG>ИСХОДНЫЕ ДАННЫЕ:</BIG>"_cp;
inline constexpr std::string_view kDriverCost = "Содержание постоянного водителя: "_cp;
inline constexpr std::string_view kHiredCost = "Содержание водителя-наемника: "_cp;
inline constexpr std::string_view kPenaltyCost = "Оплата невыполненного задания: "_cp;
inline constexpr std::string_view kRange =
    "Расчетный диапозон количества постоянных водителей: "_cp;
inline constexpr std::string_view kRangeDots = "..";
inline constexpr std::string_view kWeekCount = "Количество расчетных недель: "_cp;
// The first table, so unlike the later headings it has no </TABLE> in front.
inline constexpr std::string_view kDemandHead = "<B>Спрос:</B><TABLE><TR><TD>Спрос:<BR>Частота:"_cp;
inline constexpr std::string_view kWeekdayHead =
    "</TABLE><B>Предложение по будням:</B><TABLE><TR><TD>Предложение:<BR>Частота:"_cp;
inline constexpr std::string_view kWeekendHead =
    "</TABLE><B>Предложение по выходным:</B><TABLE><TR><TD>Предложение:<BR>Частота:"_cp;
// A day's own table, after the three of every scenario: its key is its
// heading.
inline constexpr std::string_view kDayTableHead = "</TABLE><B>";
// Follows the day's key and leaves a cell open for kDemandLabels or kSupplyLabels, which end the
// line.
inline constexpr std::string_view kDayTableHeadEnd = ":</B><TABLE><TR><TD>";
inline constexpr std::string_view kDemandLabels = "Спрос:<BR>Частота:"_cp;
inline constexpr std::string_view kSupplyLabels = "Предложение:<BR>Частота:"_cp;
// Frequency entries start no row of their own: each adds a cell to the row that the heading
// opened, as in "<TD>4<BR>5" for value 4 with frequency 5.
inline constexpr std::string_view kCell = "<TD>";
inline constexpr std::string_view kBreak = "<BR>";
// Closes the last input table as well as each week's table.
inline constexpr std::string_view kTableEnd = "</TABLE>";
inline constexpr std::string_view kResultsHeading = "<BR><BIG>РАСЧЕТНЫЕ ДАННЫЕ:</BIG>"_cp;

// One block per driver count.
inline constexpr std::string_view kCountHeading = "<B>Расчетное количество водителей: "_cp;
inline constexpr std::string_view kCountHeadingEnd = "</B>";
inline constexpr std::string_view kWeekNumber = "Неделя №"_cp;
// Thirteen columns: the day's name and the kRowNumbers values that WriteDayRow lists in the same
// order. A column added or moved here needs the same change there.
inline constexpr std::string_view kWeekHead =
    "<TABLE border=1><TR><TD>День<TD>Постоянных водителей<TD>N Спроса<TD>Спрос"
    "<TD>Нехватка водителей<TD>N Предложения<TD>Предложение<TD>Использовано наемников"
    "<TD>Нехватка водителей<TD>Зарплата водителей<TD>Зарплата наемников"
    "<TD>Невыполненные заказы<TD>Общие затраты"_cp;
// Opens the row and also the cell of the day's name, so the name is copied without a kCell before
// it.
inline constexpr std::string_view kRowStart = "<TR><TD>";
inline constexpr int kRowNumbers = 12;  // cells after the day's name
// The label spans 12 of the 13 columns, which puts the week's cost and its daily average under the
// last one, the day's total cost. The final <TD> is left open for those two numbers, parted by
// kBreak.
inline constexpr std::string_view kWeekSummary =
    "<TR><TD colspan=12 align=right>Общие затраты в неделю<BR>Средние затраты в день<TD>"_cp;
inline constexpr std::string_view kTotalCost = "Общие затраты за все недели: "_cp;
inline constexpr std::string_view kAvgWeekCost = "Средние затраты в неделю: "_cp;
inline constexpr std::string_view kAvgDayCost = "Среднесуточные затраты: "_cp;
inline constexpr std::string_view kRule = "<HR style=\"Margin: 20px;\">";

// The best count.
inline constexpr std::string_view kSummaryHeading = "<BR><BIG>ПОДВЕДЕНИЕ ИТОГОВ:</BIG>"_cp;
// Leaves <B><BIG> open around the number, and kBestEnd closes them in reverse order.
inline constexpr std::string_view kBest =
    "Оптимальное количество постоянных водителей: <B><BIG>"_cp;
inline constexpr std::string_view kBestEnd = "</BIG></B>";

}  // namespace report_lines

// Indexed by the day's place in the week, 0 for "Пн" to 6 for "Вс". Each name must stay two bytes
// long in windows-1251, because the room that WriteDayRow reserves counts exactly 2 for it.
inline constexpr std::string_view DayNames[kDaysPerWeek] = {"Пн"_cp, "Вт"_cp, "Ср"_cp, "Чт"_cp,
                                                            "Пт"_cp, "Сб"_cp, "Вс"_cp};

#endif  // STAFFPLAN_REPORT_REPORT_LINES_H_

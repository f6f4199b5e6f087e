/*
 * Works out the fewest bytes a report can take by adding up its lines, each as its fixed texts,
 * its line end and one digit per number. The input section and the closing summary count once, the
 * block between them once per driver count, with the weekly tables multiplied in when they are
 * shown. Sizes are 128-bit, and Add and Mul call ThrowOverflow instead of wrapping.
 */
#include "report/report_size.h"

#include <initializer_list>
#include <string_view>

#include "platform/checked.h"
#include "report/report_lines.h"

using namespace report_lines;

namespace {

using Bytes = unsigned __int128;

Bytes Add(Bytes a, Bytes b) {
  Bytes r;
  if (__builtin_add_overflow(a, b, &r)) ThrowOverflow();
  return r;
}

Bytes Mul(Bytes a, Bytes b) {
  Bytes r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowOverflow();
  return r;
}

// A line of fixed pieces and numbers of one digit at least.
Bytes Line(std::initializer_list<std::string_view> pieces, int numbers) {
  // A number counts as one byte whatever its length, so -15 counts 1 too and the sum stays a lower
  // bound.
  Bytes size = kLineEnd.size() + static_cast<Bytes>(numbers);
  for (std::string_view piece : pieces) size += piece.size();
  return size;
}

Bytes InputFloor(const TScenario& s) {
  const Bytes entries = s.DemandTable.Entries.size() + s.WeekdaySupply.Entries.size() +
                        s.WeekendSupply.Entries.size();
  Bytes size = Line({kPre}, 0) + Line({kInputHeading}, 0) + Line({kDriverCost}, 1) +
               Line({kHiredCost}, 1) + Line({kPenaltyCost}, 1) + Line({kRange, kRangeDots}, 2) +
               Line({kWeekCount}, 1) + Line({kDemandHead}, 0) + Line({kWeekdayHead}, 0) +
               Line({kWeekendHead}, 0) + Line({kTableEnd}, 0) + Line({kResultsHeading}, 0);
  size = Add(size, Mul(entries, Line({kCell, kBreak}, 2)));
  // A day's table: its heading line, with its key, and its entries.
  for (const TGivenDayTable& day : GivenDayTables(s)) {
    size = Add(size, Line({kDayTableHead, day.Key, kDayTableHeadEnd,
                           day.Demand ? kDemandLabels : kSupplyLabels},
                          0));
    size = Add(size, Mul(day.Table->Entries.size(), Line({kCell, kBreak}, 2)));
  }
  return size;
}

// A row takes 10 + 2 + 12 + 12 * 4 = 72 bytes and the week 11 + 262 + 7 * 72 + 91 + 10 = 878.
// DayNames[0] stands for all seven names, so they must be equally long.
Bytes WeekFloor() {
  const Bytes row = Line({kRowStart, DayNames[0]}, kRowNumbers) + kRowNumbers * kCell.size();
  return Line({kWeekNumber}, 1) + Line({kWeekHead}, 0) + kDaysPerWeek * row +
         Line({kWeekSummary, kBreak}, 2) + Line({kTableEnd}, 0);
}

}  // namespace

Bytes ReportSizeFloor(const TScenario& s) {
  // Widened before subtracting: INT32_MIN to INT32_MAX is 2^32 counts, too many for 32 bits. A
  // maximum below the minimum must not get here.
  const Bytes counts = static_cast<Bytes>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  Bytes block = Line({kCountHeading, kCountHeadingEnd}, 1) + Line({kTotalCost}, 1) +
                Line({kAvgWeekCost}, 1) + Line({kAvgDayCost}, 1) + Line({kRule}, 0);
  if (s.ShowTables == 1) block = Add(block, Mul(static_cast<Bytes>(s.WeekCount), WeekFloor()));
  const Bytes summary = Line({kSummaryHeading}, 0) + Line({kBest, kBestEnd}, 1);
  return Add(Add(InputFloor(s), Mul(counts, block)), summary);
}

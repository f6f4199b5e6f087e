// Reading a report file back: its lines, and every number in it by its
// place in the line list, so that tests can check the numbers against the
// scenario that produced them.
#ifndef STAFFPLAN_TESTS_REPORT_TEST_UTIL_H_
#define STAFFPLAN_TESTS_REPORT_TEST_UTIL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The lines of a file that ends every line with CR LF. Throws
// std::runtime_error when the bytes do not end with CR LF or hold a CR or an
// LF outside a CR LF pair.
std::vector<std::string> SplitLines(std::string_view bytes);

struct ParsedEntry {
  int64_t value = 0;
  int64_t freq = 0;
};

// Columns 2 to 13 of a day row, in their order.
struct ParsedDay {
  std::string name;  // column 1, windows-1251
  int64_t drivers = 0;
  int64_t demand_index = 0;
  int64_t demand = 0;
  int64_t shortage = 0;
  int64_t supply_index = 0;
  int64_t supply = 0;
  int64_t hired_used = 0;
  int64_t unserved = 0;
  int64_t driver_pay = 0;
  int64_t hired_pay = 0;
  int64_t penalty_pay = 0;
  int64_t day_cost = 0;
};

struct ParsedWeek {
  int64_t number = 0;
  std::vector<ParsedDay> days;
  int64_t week_cost = 0;
  int64_t avg_day_cost = 0;
};

struct ParsedBlock {
  int64_t drivers = 0;
  std::vector<ParsedWeek> weeks;  // empty when the report leaves the tables out
  int64_t total_cost = 0;
  int64_t avg_week_cost = 0;
  int64_t avg_day_cost = 0;
  std::size_t line_count = 0;
};

struct ParsedReport {
  int64_t driver_cost = 0;
  int64_t hired_cost = 0;
  int64_t penalty_cost = 0;
  int64_t min_drivers = 0;
  int64_t max_drivers = 0;
  int64_t week_count = 0;
  std::vector<ParsedEntry> demand;
  std::vector<ParsedEntry> weekday_supply;
  std::vector<ParsedEntry> weekend_supply;
  std::vector<ParsedBlock> blocks;
  int64_t best_drivers = 0;
  std::size_t line_count = 0;
};

// Reads a whole report file. Every line must carry its literal text and
// plain decimal numbers exactly where the line list puts them, and nothing
// may follow the summary line; otherwise std::runtime_error names the line.
ParsedReport ParseReport(std::string_view bytes);

// Checks, with gtest assertions, that a parsed report holds together: one
// block per driver count from the first to the last; with_tables decides
// whether every block must hold WeekCount weekly tables numbered from 1 or
// none; every day row follows from its Demand, Supply, the block's Drivers
// and the restated costs, its draws are valid indices of the restated tables
// and give their values, and every block shows the same draws; the weekly
// and overall sums and averages (to the nearest integer, a half to the even
// neighbour) hold; the line count is that of the line list; the best count
// has the least total cost, the smallest count on a tie.
void ExpectConsistentReport(const ParsedReport& report, bool with_tables);

#endif  // STAFFPLAN_TESTS_REPORT_TEST_UTIL_H_

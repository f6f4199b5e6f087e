/*
 * Builds the summary workbook with libxlsxwriter: a sheet with the answer and a chart, a sheet
 * with a row per driver count, and a sheet repeating the scenario. Begin must come first, as it
 * stores the run's figures and writes the header, then Count once per driver count in ascending
 * order, then End. Rows stream to disk as they come, so the little that the last steps need,
 * namely the row reached and the best count's figures, is kept in Book. End fills the answer
 * sheet, closes the workbook into a temporary file and copies that into the FileSave, which is
 * committed last.
 */
#include "summary/summary_xlsx.h"

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "analysis/recommendation.h"
#include "messages/figures.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/temp_file.h"
#include "platform/translation.h"
#include "summary/summary.h"

namespace {

// The counts sheet's columns. The long run's come first, as the answer
// rests on them; without a long run they stay empty.
enum Column {
  // The numbers are sheet columns from 0, and other code leans on their order: the table in KindOf
  // follows it entry by entry, and WriteCount fills the ten columns from kTotal to kDiffHigh in
  // one loop. A column added or moved here has to be moved there too.
  kDrivers,
  kExpected,
  kExpectedDiff,
  kPracticallyOptimal,
  kTotal,
  kAvgWeek,
  kAvgDay,
  kMean,
  kSe,
  kCiLow,
  kCiHigh,
  kDiff,
  kDiffLow,
  kDiffHigh,
  kNearBest,
  kDriverPay,
  kHiredPay,
  kPenalty,
  kSharePermanent,
  kShareHired,
  kShareUnserved,
  kAnswerCost,  // the recommended count's cost in its row alone: the chart's mark
  kColumns
};

// A workbook has 1048576 rows, one of them the header.
constexpr uint64_t kMaxCounts = 1048575;

// Picks the number format in Book::Number. Flag columns are written by Book::Flag as booleans,
// without a format.
enum class Kind { kWhole, kMoney, kShare, kFlag };

Kind KindOf(int column) {
  // One entry per Column, in the same order. A missing entry would still compile: the array would
  // be filled up with kWhole, the enumerator of value 0, and the later columns would take the
  // wrong format.
  static constexpr Kind kinds[kColumns] = {
      Kind::kWhole,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kFlag,
      Kind::kWhole,
      Kind::kWhole,
      Kind::kWhole,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kFlag,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kMoney,
      Kind::kShare,
      Kind::kShare,
      Kind::kShare,
      Kind::kMoney,
  };
  return kinds[column];
}

// The column's header in the user's language.
std::string_view Header(int column) {
  switch (column) {
    case kDrivers:
      return Tr("Permanent drivers");
    case kExpected:
      return Tr("Exact daily cost, roubles");
    case kExpectedDiff:
      return Tr("Above the optimum, roubles a day");
    case kPracticallyOptimal:
      return Tr("Practically optimal");
    case kTotal:
      return Tr("Total cost of the simulation, roubles");
    case kAvgWeek:
      return Tr("Weekly cost, roubles");
    case kAvgDay:
      return Tr("Daily cost, roubles");
    case kMean:
      return Tr("Mean daily cost, roubles");
    case kSe:
      return Tr("Its standard error");
    case kCiLow:
      return Tr("95 % interval from");
    case kCiHigh:
      return Tr("95 % interval to");
    case kDiff:
      return Tr("Above the best, roubles a day");
    case kDiffLow:
      return Tr("Above the best, 95 % from");
    case kDiffHigh:
      return Tr("Above the best, 95 % to");
    case kNearBest:
      return Tr("Near-best");
    case kDriverPay:
      return Tr("Permanent drivers' pay a day");
    case kHiredPay:
      return Tr("Hired drivers' pay a day");
    case kPenalty:
      return Tr("Penalties a day");
    case kSharePermanent:
      return Tr("Orders served by permanent drivers");
    case kShareHired:
      return Tr("Orders served by hired drivers");
    case kShareUnserved:
      return Tr("Orders unserved");
    case kAnswerCost:
      return Tr("The answer's daily cost");
    default:
      break;
  }
  return "";
}

// The workbook is made under a name of its own and copied into the file
// the run saves, which alone decides where and how it is put in place.
}  // namespace

// Holds references to the scenario, the output file and the findings, so all three must outlive
// the writer. The findings are read only when End writes the answer sheet.
struct SummaryXlsxWriter::Book {
  Book(const TScenario& scenario, FileSave& out, const WordedFindings& worded)
      : s(scenario), file(out), findings(worded), temp(NewTemporaryFile()) {
    lxw_workbook_options options = {};
    // In this mode libxlsxwriter keeps just the current row of a sheet in memory and flushes it
    // once a later row is written. Each sheet must therefore be filled from the top down, with no
    // going back to an earlier row. The sheets don't disturb one another, so the answer can be
    // written after the counts.
    options.constant_memory = LXW_TRUE;
    workbook = workbook_new_opt(temp.c_str(), &options);
    if (workbook == nullptr) {
      // No destructor runs for a Book never made.
      std::remove(temp.c_str());
      throw CreateError(temp, "Cannot start the workbook");
    }
    // Sheets appear as tabs in the order they are added, so the answer comes first although it is
    // written last.
    answer = workbook_add_worksheet(workbook, std::string(Tr("Answer")).c_str());
    counts = workbook_add_worksheet(workbook, std::string(Tr("Counts")).c_str());
    input = workbook_add_worksheet(workbook, std::string(Tr("Input")).c_str());
    bold = workbook_add_format(workbook);
    format_set_bold(bold);
    format_set_text_wrap(bold);
    whole = Numbers("#,##0");
    money = Numbers("#,##0.00");
    share = Numbers("0.0%");
  }
  ~Book() {
    // Still set only if End did not get as far as closing the workbook, for instance when an
    // exception cut the run short. workbook_close frees the workbook itself, and End then clears
    // the pointer.
    if (workbook != nullptr) lxw_workbook_free(workbook);
    std::remove(temp.c_str());
  }
  lxw_format* Numbers(const char* code) {
    lxw_format* format = workbook_add_format(workbook);
    format_set_num_format(format, code);
    return format;
  }
  void Text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, std::string_view text,
            lxw_format* format = nullptr) {
    // The copy gives the C call a terminated string, which a string_view does not promise.
    worksheet_write_string(sheet, row, col, std::string(text).c_str(), format);
  }
  // A figure that one batch cannot give, or shares of no orders, stays an
  // empty cell, as the JSON's null.
  void Number(lxw_row_t row, int col, double value) {
    if (!std::isfinite(value)) return;
    const Kind kind = KindOf(col);
    worksheet_write_number(counts, row, static_cast<lxw_col_t>(col), value,
                           kind == Kind::kWhole ? whole : kind == Kind::kShare ? share : money);
  }
  void Flag(lxw_row_t row, int col, bool value) {
    worksheet_write_boolean(counts, row, static_cast<lxw_col_t>(col), value, nullptr);
  }
  void WriteHeader();
  void WriteCount(const TCountStats& c);
  void WriteAnswer();
  void WriteInput();
  void WriteChart();
  void CopyOut();

  const TScenario& s;
  FileSave& file;
  const WordedFindings& findings;
  std::string temp;
  lxw_workbook* workbook = nullptr;
  lxw_worksheet *answer = nullptr, *counts = nullptr, *input = nullptr;
  lxw_format *bold = nullptr, *whole = nullptr, *money = nullptr, *share = nullptr;
  // A copy of the figures, but its LongRun is a pointer, so the long run itself must stay alive
  // until End. Null means there is none.
  TRunFigures run;
  int64_t recommended = 0;
  // Set by WriteCount when the row of run.Best passes, as a flushed row can't be read back. It
  // stays empty if that count never came.
  std::optional<TCountStats> best;
  lxw_row_t row = 0;  // of the counts sheet, the header's 0
};

void SummaryXlsxWriter::Book::WriteHeader() {
  for (int col = 0; col < kColumns; ++col) {
    Text(counts, 0, static_cast<lxw_col_t>(col), Header(col), bold);
  }
  worksheet_set_column(counts, 0, kColumns - 1, 14, nullptr);
  // The height has to be set while row 0 is still the current row, before the first count is
  // written.
  worksheet_set_row(counts, 0, 45, nullptr);
  // Keeps the header row and the column of driver counts in view while scrolling.
  worksheet_freeze_panes(counts, 1, 1);
  // The filter's range is set before any count is written, so it is reckoned from the scenario: 10
  // to 25 drivers give 25 - 10 + 1 = 16 counts, in rows 1 to 16. Widening to 64 bits first keeps
  // the subtraction from overflowing. The result has to stay within MostWorkbookCounts to fit the
  // sheet.
  const uint64_t n = static_cast<uint64_t>(int64_t{s.MaxDrivers} - s.MinDrivers + 1);
  worksheet_autofilter(counts, 0, 0, static_cast<lxw_row_t>(n), kColumns - 1);
}

void SummaryXlsxWriter::Book::WriteCount(const TCountStats& c) {
  // The index is taken before the row moves on: the first count has index 0 in the long run's
  // figures and row 1 on the sheet. This holds only if the counts arrive in the same order as the
  // long run lists them.
  const std::size_t i = row;
  const lxw_row_t r = ++row;
  Number(r, kDrivers, c.Drivers);
  double cost = c.MeanDayCost;
  if (const TLongRun* lr = run.LongRun) {
    // Parsed back from the worded figure, so the cell holds the number as that text gives it.
    cost = std::strtod(LongRunDayCost(*lr, i).c_str(), nullptr);
    Number(r, kExpected, cost);
    Number(r, kExpectedDiff, std::strtod(LongRunDiff(*lr, i).c_str(), nullptr));
    Flag(r, kPracticallyOptimal, lr->PracticallyOptimal[i]);
  }
  const double nan = std::nan("");
  const double values[] = {
      static_cast<double>(c.TotalCost), static_cast<double>(c.AvgWeekCost),
      static_cast<double>(c.AvgDayCost), c.MeanDayCost, c.SeDayCost, c.Ci95Low, c.Ci95High,
      c.DiffVsBest, c.DiffCi95Low, c.DiffCi95High};
  // The array's order is that of the columns from kTotal on: values[0] goes to kTotal, values[3]
  // to kMean and values[9] to kDiffHigh.
  for (int k = 0; k < 10; ++k) Number(r, kTotal + k, values[k]);
  Flag(r, kNearBest, c.NearBest);
  Number(r, kDriverPay, c.DriverPayPerDay);
  Number(r, kHiredPay, c.HiredPayPerDay);
  Number(r, kPenalty, c.PenaltyPerDay);
  // Undefined shares are passed as NaN, which Number leaves as empty cells instead of a misleading
  // 0.
  Number(r, kSharePermanent, c.SharesDefined ? c.SharePermanent : nan);
  Number(r, kShareHired, c.SharesDefined ? c.ShareHired : nan);
  Number(r, kShareUnserved, c.SharesDefined ? c.ShareUnserved : nan);
  // Uses the same cost as the charted line, exact with a long run and the simulated mean without,
  // so the mark falls on the line.
  if (c.Drivers == recommended) Number(r, kAnswerCost, cost);
  if (c.Drivers == run.Best) best = c;
}

// Label and figure, a row each; the findings under them.
void SummaryXlsxWriter::Book::WriteAnswer() {
  lxw_row_t r = 0;
  Text(answer, r++, 0, Tr("staffplan: the answer"), bold);
  // Moves to the next row even if the value isn't finite, leaving the label beside an empty cell.
  const auto line = [&](std::string_view label, double value, lxw_format* format) {
    Text(answer, r, 0, label);
    if (std::isfinite(value)) worksheet_write_number(answer, r, 1, value, format);
    ++r;
  };
  line(Tr("Permanent drivers to keep"), static_cast<double>(recommended), whole);
  if (const TLongRun* lr = run.LongRun) {
    line(Tr("Long-run optimum"), static_cast<double>(lr->OptimumDrivers()), whole);
    line(Tr("Its exact daily cost, roubles"),
         std::strtod(LongRunDayCost(*lr, lr->Optimum).c_str(), nullptr), money);
    std::string ranges;
    // Separate ranges are joined with a comma and a space into one text cell.
    for (const auto& [first, last] : PracticallyOptimalRanges(*lr)) {
      ranges += (ranges.empty() ? "" : ", ") + MessageCountRun(first, last);
    }
    Text(answer, r, 0, Tr("Practically optimal"));
    Text(answer, r++, 1, ranges);
  }
  line(Tr("Best in the simulation"), run.Best, whole);
  line(Tr("Its mean daily cost, roubles"), best ? best->MeanDayCost : std::nan(""), money);
  line(Tr("Weeks simulated"), static_cast<double>(run.Weeks), whole);
  Text(answer, r, 0, Tr("Seed"));
  // Written as text to keep the digits as InputFigure gives them: a numeric cell holds a double,
  // exact for whole numbers only up to 2^53.
  Text(answer, r++, 1, InputFigure(run.Seed));
  ++r;
  Text(answer, r++, 0, Tr("Findings"), bold);
  if (findings.messages.empty()) Text(answer, r++, 0, Tr("none"));
  for (const std::string& message : findings.messages) Text(answer, r++, 0, message);
  worksheet_set_column(answer, 0, 0, 40, nullptr);
  worksheet_set_column(answer, 1, 1, 14, nullptr);
}

void SummaryXlsxWriter::Book::WriteInput() {
  namespace k = scenario_keys;
  lxw_row_t r = 0;
  Text(input, r++, 0, Tr("The scenario"), bold);
  const std::pair<std::string_view, int32_t> values[] = {
      {k::kMinDrivers, s.MinDrivers},   {k::kMaxDrivers, s.MaxDrivers},
      {k::kWeekCount, s.WeekCount},     {k::kDriverCost, s.DriverCost},
      {k::kHiredCost, s.HiredCost},     {k::kPenaltyCost, s.PenaltyCost},
      {k::kShowTables, s.ShowTables}};
  for (const auto& [key, value] : values) {
    // The scenario's keys and its file name are in CP1251, while libxlsxwriter expects UTF-8.
    Text(input, r, 0, cp1251::ToUtf8(key));
    worksheet_write_number(input, r++, 1, value, whole);
  }
  Text(input, r, 0, cp1251::ToUtf8(k::kReportFileName));
  Text(input, r++, 1, cp1251::ToUtf8(s.ReportFileName));
  const std::pair<std::string_view, const TFreqTable*> tables[] = {
      {k::kDemand, &s.DemandTable}, {k::kWeekdaySupply, &s.WeekdaySupply},
      {k::kWeekendSupply, &s.WeekendSupply}};
  for (const auto& [key, table] : tables) {
    // Leaves an empty row before each table. The title, seven numbers and the file name take rows
    // 0 to 8, so the first table's heading stands in row 10, its column titles in row 11 and its
    // entries from row 12.
    ++r;
    Text(input, r++, 0, cp1251::ToUtf8(key), bold);
    Text(input, r, 0, Tr("Value"), bold);
    Text(input, r++, 1, Tr("Frequency"), bold);
    for (const TFreqEntry& e : table->Entries) {
      worksheet_write_number(input, r, 0, e.Value, whole);
      worksheet_write_number(input, r++, 1, e.Freq, whole);
    }
  }
  worksheet_set_column(input, 0, 0, 28, nullptr);
}

// The daily cost per count as a line, exact where the long run is known,
// and the answer marked on it.
void SummaryXlsxWriter::Book::WriteChart() {
  // Without counts there is no data range to chart: it would run from row 1 back to row 0.
  if (row == 0) return;
  lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_LINE);
  // Must be the very name the counts sheet was added under, since the series find their cells by
  // it.
  const std::string sheet = std::string(Tr("Counts"));
  const lxw_col_t values = run.LongRun != nullptr ? kExpected : kMean;
  lxw_chart_series* cost = chart_add_series(chart, nullptr, nullptr);
  chart_series_set_categories(cost, sheet.c_str(), 1, kDrivers, row, kDrivers);
  chart_series_set_values(cost, sheet.c_str(), 1, values, row, values);
  chart_series_set_name(cost, std::string(Header(values)).c_str());
  // A second series over the same rows, whose column is empty but for the recommended count. With
  // its line off and a diamond marker on, it shows as a single point.
  lxw_chart_series* mark = chart_add_series(chart, nullptr, nullptr);
  chart_series_set_categories(mark, sheet.c_str(), 1, kDrivers, row, kDrivers);
  chart_series_set_values(mark, sheet.c_str(), 1, kAnswerCost, row, kAnswerCost);
  chart_series_set_name(mark, std::string(Tr("The answer")).c_str());
  lxw_chart_line no_line = {};
  no_line.none = LXW_TRUE;
  chart_series_set_line(mark, &no_line);
  chart_series_set_marker_type(mark, LXW_CHART_MARKER_DIAMOND);
  chart_series_set_marker_size(mark, 10);
  chart_title_set_name(chart, std::string(Tr("Daily cost per permanent-driver count")).c_str());
  chart_axis_set_name(chart->x_axis, std::string(Tr("Permanent drivers")).c_str());
  chart_axis_set_name(chart->y_axis, std::string(Tr("Roubles a day")).c_str());
  chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
  // Anchored at cell D2, to the right of the labels and figures in the first two columns.
  worksheet_insert_chart(answer, 1, 3, chart);
}

// Copied in pieces: a workbook of a million counts is not held at once.
void SummaryXlsxWriter::Book::CopyOut() {
  std::FILE* in = std::fopen(temp.c_str(), "rb");
  if (in == nullptr) throw WriteError();
  std::string buffer(1 << 20, '\0');
  std::size_t got = 0;
  try {
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
      file.Write(std::string_view(buffer.data(), got));
    }
  } catch (...) {
    // The stream has no destructor to close it, so it is closed here before the exception goes on.
    std::fclose(in);
    throw;
  }
  // fread returns 0 both at the end of the file and on an error, so ferror tells them apart, and
  // must be asked before the stream is closed.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) throw WriteError();
  // Reached only once the whole workbook has been read and handed over; a failure before this
  // throws and leaves the file uncommitted.
  file.Commit();
}

uint64_t MostWorkbookCounts() {
  return kMaxCounts;
}

SummaryXlsxWriter::SummaryXlsxWriter(const TScenario& scenario, FileSave& file,
                                     const WordedFindings& findings)
    : book_(std::make_unique<Book>(scenario, file, findings)) {}

// Defined here, where Book is complete, as the owning pointer needs that to delete it.
SummaryXlsxWriter::~SummaryXlsxWriter() = default;

void SummaryXlsxWriter::Begin(const TRunFigures& run, const std::vector<int32_t>&) {
  book_->run = run;
  // Settled before any row is written, because WriteCount compares each count with it to place the
  // chart's mark.
  book_->recommended = Recommend(run.LongRun, run.Best).Count;
  book_->WriteHeader();
  book_->WriteInput();
}

void SummaryXlsxWriter::Count(const TCountStats& count) {
  book_->WriteCount(count);
}

void SummaryXlsxWriter::End() {
  Book& book = *book_;
  book.WriteAnswer();
  book.WriteChart();
  const lxw_error error = workbook_close(book.workbook);
  // Cleared before the error is checked: workbook_close has freed the workbook even when it
  // failed, and ~Book would otherwise free it again.
  book.workbook = nullptr;
  if (error != LXW_NO_ERROR) throw WriteError();
  book.CopyOut();
}

#include "report/summary.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/cp1251.h"
#include "platform/file_save.h"
#include "platform/line_writer.h"

namespace {

// Room for any double in plain notation: the smallest subnormal takes 326
// characters.
constexpr std::size_t kMaxDecimalSize = 400;
constexpr std::size_t kColumnCount = 18;
// The verbose line lists this many ranges of near-best counts at most.
constexpr int kMaxRanges = 8;

// One field of a count's row: an integer, or a decimal number that may be
// unknown (not finite).
struct Cell {
  bool integer = false;
  int64_t whole = 0;
  double real = 0;
};

Cell Whole(int64_t value) {
  return {true, value, 0};
}

Cell Real(double value) {
  return {false, 0, value};
}

// In the order of kSummaryColumns.
std::array<Cell, kColumnCount> CellsOf(const TCountStats& c) {
  return {Whole(c.Drivers),        Whole(c.TotalCost),     Whole(c.AvgWeekCost),
          Whole(c.AvgDayCost),     Real(c.MeanDayCost),    Real(c.SeDayCost),
          Real(c.Ci95Low),         Real(c.Ci95High),       Real(c.DiffVsBest),
          Real(c.DiffCi95Low),     Real(c.DiffCi95High),   Whole(c.NearBest ? 1 : 0),
          Real(c.DriverPayPerDay), Real(c.HiredPayPerDay), Real(c.PenaltyPerDay),
          Real(c.SharePermanent),  Real(c.ShareHired),     Real(c.ShareUnserved)};
}

std::array<std::string_view, kColumnCount> ColumnNames() {
  std::array<std::string_view, kColumnCount> names;
  std::string_view rest = kSummaryColumns;
  for (std::string_view& name : names) {
    const std::size_t comma = rest.find(',');
    name = rest.substr(0, comma);
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
  }
  return names;
}

// Shortest round-trip text of a finite value; -0 is written as 0.
char* FormatDecimal(double value, char* out) {
  return std::to_chars(out, out + kMaxDecimalSize, value == 0 ? 0.0 : value,
                       std::chars_format::fixed)
      .ptr;
}

void AppendCell(LineWriter& out, const Cell& cell, std::string_view unknown) {
  if (cell.integer) {
    out.AppendInt(cell.whole);
  } else if (!std::isfinite(cell.real)) {
    out.Append(unknown);
  } else {
    out.Advance(FormatDecimal(cell.real, out.Reserve(kMaxDecimalSize)));
  }
}

void AppendUnsigned(LineWriter& out, uint64_t value) {
  char* p = out.Reserve(kMaxIntTextSize);
  out.Advance(std::to_chars(p, p + kMaxIntTextSize, value).ptr);
}

// A JSON string of windows-1251 text.
void AppendJsonString(LineWriter& out, std::string_view text) {
  out.Append("\"");
  for (const char c : cp1251::ToUtf8(text)) {
    if (c == '"' || c == '\\') {
      const char escaped[] = {'\\', c};
      out.Append({escaped, 2});
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      const char escaped[] = {'\\', 'u', '0', '0', kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
      out.Append({escaped, sizeof escaped});
    } else {
      out.Append({&c, 1});
    }
  }
  out.Append("\"");
}

// `  "key": ` at the given indent, the key windows-1251.
void AppendKey(LineWriter& out, std::string_view indent, std::string_view key) {
  out.Append(indent);
  AppendJsonString(out, key);
  out.Append(": ");
}

void AppendJsonTable(LineWriter& out, const TFreqTable& table) {
  out.Append("[");
  for (std::size_t i = 0; i < table.Entries.size(); ++i) {
    out.Append(i == 0 ? "{\"value\": " : ", {\"value\": ");
    out.AppendInt(table.Entries[i].Value);
    out.Append(", \"freq\": ");
    out.AppendInt(table.Entries[i].Freq);
    out.Append("}");
  }
  out.Append("]");
}

void AppendJsonScenario(LineWriter& out, const TScenario& s) {
  using namespace scenario_keys;
  constexpr std::string_view kIndent = "    ";
  const std::pair<std::string_view, const TFreqTable*> tables[] = {
      {kDemand, &s.DemandTable},
      {kWeekdaySupply, &s.WeekdaySupply},
      {kWeekendSupply, &s.WeekendSupply}};
  const std::pair<std::string_view, int32_t> integers[] = {
      {kMinDrivers, s.MinDrivers}, {kMaxDrivers, s.MaxDrivers}, {kWeekCount, s.WeekCount},
      {kDriverCost, s.DriverCost}, {kHiredCost, s.HiredCost},   {kPenaltyCost, s.PenaltyCost},
      {kShowTables, s.ShowTables}};
  out.Append("{\n");
  for (const auto& [key, table] : tables) {
    AppendKey(out, kIndent, key);
    AppendJsonTable(out, *table);
    out.Append(",\n");
  }
  for (const auto& [key, value] : integers) {
    AppendKey(out, kIndent, key);
    out.AppendInt(value);
    out.Append(",\n");
  }
  AppendKey(out, kIndent, kReportFileName);
  AppendJsonString(out, s.ReportFileName);
  out.Append("\n  }");
}

void AppendJsonCount(LineWriter& out, const TCountStats& count) {
  static const std::array<std::string_view, kColumnCount> names = ColumnNames();
  const std::array<Cell, kColumnCount> cells = CellsOf(count);
  out.Append("    {");
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    out.Append(i == 0 ? "\"" : ", \"");
    out.Append(names[i]);
    out.Append("\": ");
    AppendCell(out, cells[i], "null");
  }
  out.Append("}");
}

std::string Decimal(int64_t value) {
  char text[kMaxIntTextSize];
  return {text, FormatInt(value, text)};
}

// A money figure to the nearest rouble.
std::string Roubles(double value) {
  char text[kMaxDecimalSize];
  const double rounded = std::nearbyint(value);
  return {text, std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded,
                              std::chars_format::fixed, 0)
                    .ptr};
}

// "16-18", "3, 5-7, 9"; ".." joins a range with a negative end.
std::string NearBestRanges(const std::vector<int32_t>& near_best) {
  std::string text;
  int ranges = 0;
  int64_t listed = 0;
  for (std::size_t i = 0; i < near_best.size();) {
    std::size_t last = i;
    while (last + 1 < near_best.size() && int64_t{near_best[last + 1]} == near_best[last] + 1LL) {
      ++last;
    }
    if (++ranges <= kMaxRanges) {
      if (!text.empty()) text += ", ";
      text += Decimal(near_best[i]);
      if (last > i) {
        text += near_best[i] < 0 ? ".." : "-";
        text += Decimal(near_best[last]);
      }
      listed += static_cast<int64_t>(last - i + 1);
    }
    i = last + 1;
  }
  if (listed < static_cast<int64_t>(near_best.size())) {
    text += ", … (" + Decimal(static_cast<int64_t>(near_best.size())) + " counts in all)";
  }
  return text;
}

}  // namespace

void SummaryCsvWriter::Begin(const TRunFigures&, const std::vector<int32_t>&) {
  out_.AppendLine(kSummaryColumns);
}

void SummaryCsvWriter::Count(const TCountStats& count) {
  const std::array<Cell, kColumnCount> cells = CellsOf(count);
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    if (i > 0) out_.Append(",");
    AppendCell(out_, cells[i], "");
  }
  out_.EndLine();
}

void SummaryCsvWriter::End() {
  out_.Finish();
}

void WriteSummaryCsv(const TRunStats& stats, std::string_view file_name) {
  FileSave file(file_name);
  WriteSummaryCsv(stats, file);
}

void WriteSummaryCsv(const TRunStats& stats, FileSave& file) {
  SummaryCsvWriter writer(file);
  StreamRunStats(stats, writer);
}

void SummaryJsonWriter::Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) {
  out_.Append("{\n  \"seed\": \"");
  AppendUnsigned(out_, run.Seed);
  out_.Append("\",\n  \"weeks\": ");
  out_.AppendInt(run.Weeks);
  out_.Append(",\n  \"batches\": ");
  out_.AppendInt(run.Batches);
  out_.Append(",\n  \"best\": ");
  out_.AppendInt(run.Best);
  out_.Append(",\n  \"near_best\": [");
  for (std::size_t i = 0; i < near_best.size(); ++i) {
    if (i > 0) out_.Append(", ");
    out_.AppendInt(near_best[i]);
  }
  out_.Append("],\n  \"suggested_weeks\": ");
  if (run.SuggestedWeeks) {
    out_.AppendInt(*run.SuggestedWeeks);
  } else {
    out_.Append("null");
  }
  out_.Append(",\n  \"scenario\": ");
  AppendJsonScenario(out_, scenario_);
  out_.Append(",\n  \"counts\": [\n");
}

void SummaryJsonWriter::Count(const TCountStats& count) {
  if (!first_) out_.Append(",\n");
  first_ = false;
  AppendJsonCount(out_, count);
}

void SummaryJsonWriter::End() {
  out_.Append(first_ ? "  ]\n}\n" : "\n  ]\n}\n");
  out_.Finish();
}

void WriteSummaryJson(const TScenario& scenario, const TRunStats& stats,
                      std::string_view file_name) {
  FileSave file(file_name);
  WriteSummaryJson(scenario, stats, file);
}

void WriteSummaryJson(const TScenario& scenario, const TRunStats& stats, FileSave& file) {
  SummaryJsonWriter writer(scenario, file);
  StreamRunStats(stats, writer);
}

std::string VerboseLine(const TRunFigures& run, const TCountStats* best,
                        const std::vector<int32_t>& near_best, std::string_view report_name) {
  std::string line = "staffplan: best " + Decimal(run.Best);
  line += run.Best == 1 ? " driver: " : " drivers: ";
  if (best != nullptr) {
    line += Roubles(best->MeanDayCost);
    if (std::isfinite(best->Ci95High)) {
      line += " ± " + Roubles(best->Ci95High - best->MeanDayCost) + " roubles a day (95 %)";
    } else {
      line += " roubles a day (no interval from a single week)";
    }
  }
  line += "; near-best " + NearBestRanges(near_best);
  char seed[kMaxIntTextSize];
  line += "; seed ";
  line.append(seed, std::to_chars(seed, seed + sizeof seed, run.Seed).ptr);
  line += "; report " + cp1251::ToUtf8(report_name);
  return line;
}

std::string VerboseLine(const TRunStats& stats, std::string_view report_name) {
  const TCountStats* best = nullptr;
  std::vector<int32_t> near_best;
  for (const TCountStats& c : stats.Counts) {
    if (c.Drivers == stats.Best) best = &c;
    if (c.NearBest) near_best.push_back(c.Drivers);
  }
  return VerboseLine(stats, best, near_best, report_name);
}

/*
 * Turns the statistics of a finished run into a CSV table, a JSON document and a one-line text.
 * CSV and JSON take each count's fields from the same list of cells, in the order of
 * kSummaryColumns, and differ in how they write an unknown figure: empty in CSV, null in JSON.
 * Both build their text in a LineWriter over a FileSave and must end with Finish, which puts the
 * file in place. The overloads that take a name only open the FileSave and pass it on.
 */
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
// Must equal the number of names in kSummaryColumns and of cells in CellsOf. With too few names
// the last columns get empty ones, with too many the surplus is dropped, and a cell left out is
// written as 0.
constexpr std::size_t kColumnCount = 18;
// The verbose line lists this many ranges of near-best counts at most.
constexpr int kMaxRanges = 8;

// One field of a count's row: an integer, or a decimal number that may be
// unknown (not finite).
struct Cell {
  // Chooses which of the two values below is read; the other stays 0.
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
  // NearBest becomes 1 or 0, so JSON carries it as a number as well, not as true or false.
  return {Whole(c.Drivers),        Whole(c.TotalCost),     Whole(c.AvgWeekCost),
          Whole(c.AvgDayCost),     Real(c.MeanDayCost),    Real(c.SeDayCost),
          Real(c.Ci95Low),         Real(c.Ci95High),       Real(c.DiffVsBest),
          Real(c.DiffCi95Low),     Real(c.DiffCi95High),   Whole(c.NearBest ? 1 : 0),
          Real(c.DriverPayPerDay), Real(c.HiredPayPerDay), Real(c.PenaltyPerDay),
          Real(c.SharePermanent),  Real(c.ShareHired),     Real(c.ShareUnserved)};
}

// Cuts the header line at its commas. The last name has no comma after it: find gives npos, substr
// then takes all that is left, and rest becomes empty. The views point into kSummaryColumns, so
// nothing is copied.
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
  // The value must be finite and out must have room for kMaxDecimalSize characters. The fixed
  // format keeps exponents out, so 1e-7 is written as 0.0000001.
  return std::to_chars(out, out + kMaxDecimalSize, value == 0 ? 0.0 : value,
                       std::chars_format::fixed)
      .ptr;
}

void AppendCell(LineWriter& out, const Cell& cell, std::string_view unknown) {
  if (cell.integer) {
    out.AppendInt(cell.whole);
  } else if (!std::isfinite(cell.real)) {
    // Tested before formatting, since to_chars would write inf or nan, which JSON does not have as
    // numbers.
    out.Append(unknown);
  } else {
    // Formatted straight into the writer's buffer: Reserve gives the room, and Advance takes the
    // end of what was really written.
    out.Advance(FormatDecimal(cell.real, out.Reserve(kMaxDecimalSize)));
  }
}

// For seeds, which can exceed the int64_t range that AppendInt covers. The longest value has 20
// digits, as many characters as the longest int64_t with its sign.
void AppendUnsigned(LineWriter& out, uint64_t value) {
  char* p = out.Reserve(kMaxIntTextSize);
  out.Advance(std::to_chars(p, p + kMaxIntTextSize, value).ptr);
}

// A JSON string of windows-1251 text.
void AppendJsonString(LineWriter& out, std::string_view text) {
  out.Append("\"");
  // Converted first and escaped byte by byte afterwards. The bytes of a multi-byte UTF-8 character
  // are all 0x80 or more, so none is mistaken for a quote, a backslash or a control character.
  for (const char c : cp1251::ToUtf8(text)) {
    if (c == '"' || c == '\\') {
      const char escaped[] = {'\\', c};
      out.Append({escaped, 2});
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // The cast above matters where char is signed: a UTF-8 byte would be negative there and land
      // in this branch. A tab, 0x09, gives the digits 0 and 9 after the two fixed zeros.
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

// Entries keep their order, and zero or negative frequencies are written as they stand. An empty
// table gives [].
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

}  // namespace

// Writes the value only: the caller has already written the key, and the closing brace is indented
// to that key's level with no line end after it.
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
  // Last and without a comma, which is why each entry in the loops above can end with one.
  AppendKey(out, kIndent, kReportFileName);
  AppendJsonString(out, s.ReportFileName);
  out.Append("\n  }");
}

// The value must be finite, as for FormatDecimal.
std::string ShortestDecimal(double value) {
  char text[kMaxDecimalSize];
  return {text, FormatDecimal(value, text)};
}

namespace {

// [low, high], null for an open end.
void AppendJsonRange(LineWriter& out, const TWholeRange& range) {
  out.Append("[");
  out.Append(range.Low ? WholeText(*range.Low) : "null");
  out.Append(", ");
  out.Append(range.High ? WholeText(*range.High) : "null");
  out.Append("]");
}

// Opens with a comma because it continues the object after suggested_weeks, and leaves no comma
// behind for the next key.
void AppendJsonWhatIf(LineWriter& out, const TWhatIf& what_if) {
  const TCostRanges& r = what_if.Ranges;
  out.Append(",\n  \"ranging\": {\"driver_cost\": ");
  AppendJsonRange(out, r.Driver);
  out.Append(", \"hired_cost\": ");
  AppendJsonRange(out, r.Hired);
  out.Append(", \"penalty_cost\": ");
  AppendJsonRange(out, r.Penalty);
  out.Append("}");
  // Without a limit the key service_optimum is absent; with a limit that no count gave an optimum
  // for, it is there as null.
  if (!what_if.Limit) return;
  out.Append(",\n  \"service_optimum\": ");
  if (what_if.ServiceOptimum) {
    out.AppendInt(*what_if.ServiceOptimum);
  } else {
    out.Append("null");
  }
}

void AppendJsonCount(LineWriter& out, const TCountStats& count) {
  // Split once and kept for later calls. The names go between quotes unescaped, so kSummaryColumns
  // must hold no quotes or backslashes.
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
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. A
  // value such as -0.4 rounds to -0, which the test below turns into 0.
  const double rounded = std::nearbyint(value);
  return {text, std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded,
                              std::chars_format::fixed, 0)
                    .ptr};
}

// "16-18", "3, 5-7, 9"; ".." joins a range with a negative end.
std::string NearBestRanges(const TRunStats& stats) {
  // A range is a run of neighbouring entries, so Counts must be in ascending order without gaps
  // for "5-7" to be true.
  std::string text;
  int ranges = 0;
  int64_t listed = 0;
  int64_t near_best = 0;
  const std::vector<TCountStats>& counts = stats.Counts;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (!counts[i].NearBest) continue;
    ++near_best;
    if (i > 0 && counts[i - 1].NearBest) continue;  // inside a range
    std::size_t last = i;
    while (last + 1 < counts.size() && counts[last + 1].NearBest) ++last;
    // Ranges past the eighth are not listed, but the loop goes on so that near_best still counts
    // their members.
    if (++ranges > kMaxRanges) continue;
    if (!text.empty()) text += ", ";
    text += Decimal(counts[i].Drivers);
    if (last > i) {
      // With a hyphen, -3 to -1 would read "-3--1"; this gives "-3..-1".
      text += counts[i].Drivers < 0 ? ".." : "-";
      text += Decimal(counts[last].Drivers);
    }
    listed += static_cast<int64_t>(last - i + 1);
  }
  // Nine separate counts list eight, and 8 < 9 adds ", … (9 counts in all)".
  if (listed < near_best) text += ", … (" + Decimal(near_best) + " counts in all)";
  return text;
}

}  // namespace

void WriteSummaryCsv(const TRunStats& stats, std::string_view file_name) {
  FileSave file(file_name);
  WriteSummaryCsv(stats, file);
}

void WriteSummaryCsv(const TRunStats& stats, FileSave& file) {
  LineWriter out(file);
  out.AppendLine(kSummaryColumns);
  for (const TCountStats& count : stats.Counts) {
    const std::array<Cell, kColumnCount> cells = CellsOf(count);
    for (std::size_t i = 0; i < kColumnCount; ++i) {
      if (i > 0) out.Append(",");
      AppendCell(out, cells[i], "");
    }
    out.EndLine();
  }
  // The file gets its name only here, so a failure in an earlier row does not leave a partial
  // table under it.
  out.Finish();
}

void WriteSummaryJson(const TScenario& scenario, const TRunStats& stats,
                      std::string_view file_name) {
  FileSave file(file_name);
  WriteSummaryJson(scenario, stats, file);
}

void WriteSummaryJson(const TScenario& scenario, const TRunStats& stats, FileSave& file,
                      const TWhatIf* what_if) {
  LineWriter out(file);
  out.Append("{\n  \"seed\": \"");
  // In quotes, because many JSON readers hold numbers as doubles, which are exact only up to 2^53.
  AppendUnsigned(out, stats.Seed);
  out.Append("\",\n  \"weeks\": ");
  out.AppendInt(stats.Weeks);
  out.Append(",\n  \"batches\": ");
  out.AppendInt(stats.Batches);
  out.Append(",\n  \"best\": ");
  out.AppendInt(stats.Best);
  out.Append(",\n  \"near_best\": [");
  // The loop skips counts, so its position cannot tell whether a comma is due.
  bool first = true;
  for (const TCountStats& count : stats.Counts) {
    if (!count.NearBest) continue;
    if (!first) out.Append(", ");
    out.AppendInt(count.Drivers);
    first = false;
  }
  out.Append("],\n  \"suggested_weeks\": ");
  if (stats.SuggestedWeeks) {
    out.AppendInt(*stats.SuggestedWeeks);
  } else {
    out.Append("null");
  }
  if (what_if != nullptr) AppendJsonWhatIf(out, *what_if);
  out.Append(",\n  \"scenario\": ");
  AppendJsonScenario(out, scenario);
  out.Append(",\n  \"counts\": [\n");
  for (std::size_t i = 0; i < stats.Counts.size(); ++i) {
    AppendJsonCount(out, stats.Counts[i]);
    // No comma after the last count, as JSON forbids one there.
    out.Append(i + 1 < stats.Counts.size() ? ",\n" : "\n");
  }
  out.Append("  ]\n}\n");
  out.Finish();
}

std::string VerboseLine(const TRunStats& stats, std::string_view report_name) {
  std::string line = "staffplan: best " + Decimal(stats.Best);
  line += stats.Best == 1 ? " driver: " : " drivers: ";
  for (const TCountStats& best : stats.Counts) {
    if (best.Drivers != stats.Best) continue;
    line += Roubles(best.MeanDayCost);
    if (std::isfinite(best.Ci95High)) {
      // Half the interval's width, taken from its upper end: a mean of 100 and an upper end of
      // 112.4 give "100 ± 12".
      line += " ± " + Roubles(best.Ci95High - best.MeanDayCost) + " roubles a day (95 %)";
    } else {
      line += " roubles a day (no interval from a single week)";
    }
  }
  line += "; near-best " + NearBestRanges(stats);
  char seed[kMaxIntTextSize];
  line += "; seed ";
  // Decimal takes an int64_t, so the unsigned seed is formatted on its own.
  line.append(seed, std::to_chars(seed, seed + sizeof seed, stats.Seed).ptr);
  line += "; report " + cp1251::ToUtf8(report_name);
  return line;
}

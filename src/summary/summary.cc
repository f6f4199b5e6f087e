/*
 * Writes a run's statistics as a CSV table or a JSON object and words the one-line answers for
 * standard error. Both writers follow the same calls: Begin writes what stands ahead of the rows
 * and sets up rows_, Count hands each count to rows_, and End closes the output. AppendRow formats
 * the rows of both, told apart by a RowForm with the texts that go between the figures. Long-run
 * figures are kept as integer sums over a common denominator and become decimal text by integer
 * division, so no rounding to double comes in between.
 */
#include "summary/summary.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>

#include "analysis/finding_text.h"
#include "analysis/recommendation.h"
#include "messages/figures.h"
#include "platform/cp1251.h"
#include "platform/double_text.h"
#include "platform/file_save.h"
#include "platform/int_text.h"
#include "platform/line_writer.h"
#include "platform/shown_text.h"
#include "platform/translation.h"
#include "summary/findings_json.h"
#include "summary/json_text.h"
#include "summary/records_json.h"
#include "summary/row_chunks.h"

namespace {

// The number of names in kSummaryColumns. CellsOf, the row forms and the room reserved for a row
// all rest on it, so a new column has to go into the header text, into CellsOf and into this
// number together.
constexpr std::size_t kColumnCount = 18;
// The verbose line lists this many ranges of near-best counts at most.
constexpr int kMaxRanges = 8;

// One field of a count's row: an integer, or a decimal number that may be
// unknown (not finite).
struct Cell {
  // Tells which of the two values below holds: whole when true, real when false.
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

// In the order of kSummaryColumns; shares of no orders are unknown.
std::array<Cell, kColumnCount> CellsOf(const TCountStats& c) {
  // With SharesDefined false the stored share is passed over and NaN takes its place, which
  // PutCell then writes as the form's unknown text. A stored 0 would otherwise read as a real
  // share.
  const auto share = [&c](double value) {
    return Real(c.SharesDefined ? value : std::numeric_limits<double>::quiet_NaN());
  };
  // The near-best flag goes in as the number 1 or 0, so the JSON shows a number there just as the
  // CSV does; the yes and no texts of RowForm serve only the long run's own flag.
  return {Whole(c.Drivers),        Whole(c.TotalCost),     Whole(c.AvgWeekCost),
          Whole(c.AvgDayCost),     Real(c.MeanDayCost),    Real(c.SeDayCost),
          Real(c.Ci95Low),         Real(c.Ci95High),       Real(c.DiffVsBest),
          Real(c.DiffCi95Low),     Real(c.DiffCi95High),   Whole(c.NearBest ? 1 : 0),
          Real(c.DriverPayPerDay), Real(c.HiredPayPerDay), Real(c.PenaltyPerDay),
          share(c.SharePermanent), share(c.ShareHired),    share(c.ShareUnserved)};
}

// A piece of a row of at most kShortSize bytes, appended by one move of a
// fixed size: for each of a million rows' fields a call to copy a few bytes
// would cost more than the field's digits.
constexpr std::size_t kShortSize = 32;
struct ShortText {
  // Zero-filled, because PutShort copies all the bytes, used or not.
  std::array<char, kShortSize> bytes{};
  std::size_t size = 0;
};

// Joins the pieces into one short text. A piece that does not fit the room left throws instead of
// being cut. The longest key, expected_diff_vs_optimum with its 24 bytes, takes 30 of the 32
// together with the 3 bytes before it and the 3 after.
ShortText Short(std::initializer_list<std::string_view> pieces) {
  ShortText text;
  for (const std::string_view piece : pieces) {
    if (piece.size() > kShortSize - text.size) throw std::logic_error("text too long");
    piece.copy(text.bytes.data() + text.size, piece.size());
    text.size += piece.size();
  }
  return text;
}

// A row is written through a local pointer into room reserved once: a
// member pointer would be stored and loaded again around every byte
// written, as a char may alias it.
char* PutShort(char* p, const ShortText& text) {
  // All kShortSize bytes are copied whatever the text's size, so that much room must be left at p
  // even for an empty text. Only the first size bytes count: the next piece starts at the returned
  // pointer and overwrites the surplus.
  std::memcpy(p, text.bytes.data(), kShortSize);
  return p + text.size;
}

// Copies exactly the text's own length, so it suits texts longer than kShortSize; the caller must
// have reserved room for them.
char* PutText(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// The JSON count object's keys with what comes before their values, in the
// order of kSummaryColumns, then kLongRunColumns.
std::vector<ShortText> JsonKeys() {
  // The first key also opens the object, and the later ones start with a comma and a space
  // instead. The 18 names of the first list and the 3 of the second give 21 entries, which
  // JsonRowForm splits at kColumnCount.
  std::vector<ShortText> keys;
  std::string columns = std::string(kSummaryColumns) + "," + std::string(kLongRunColumns);
  std::string_view rest = columns;
  while (!rest.empty()) {
    // At the last name find returns npos, which min turns into the length of the rest. The removal
    // below is clamped the same way, so rest ends empty and the loop stops.
    const std::size_t comma = std::min(rest.find(','), rest.size());
    keys.push_back(Short({keys.empty() ? "    {\"" : ", \"", rest.substr(0, comma), "\": "}));
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
  return keys;
}

// Shortest round-trip text of a finite value; -0 is written as 0.
char* FormatDecimal(double value, char* out) {
  // The comparison holds for -0 too, so the positive literal replaces it before formatting.
  return FormatShortestFixed(value == 0 ? 0.0 : value, out);
}

// Infinities count as unknown just as NaN does, since JSON has no number for either. Nothing here
// checks the room at p: the caller reserves it for the longest cell.
char* PutCell(char* p, const Cell& cell, const ShortText& unknown) {
  if (cell.integer) return FormatInt(cell.whole, p);
  if (!std::isfinite(cell.real)) return PutShort(p, unknown);
  return FormatDecimal(cell.real, p);
}

// For values that may lie beyond the largest int64_t. A seed of 18446744073709551615 has 20 digits
// and would come out as -1 if it were converted to a signed number first.
void AppendUnsigned(LineWriter& out, uint64_t value) {
  char* p = out.Reserve(kMaxIntTextSize);
  out.Advance(std::to_chars(p, p + kMaxIntTextSize, value).ptr);
}

// A JSON string of windows-1251 text.
void AppendJsonString(LineWriter& out, std::string_view text) {
  AppendJsonUtf8(out, cp1251::ToUtf8(text));
}

// `  "key": ` at the given indent, the key windows-1251.
void AppendKey(LineWriter& out, std::string_view indent, std::string_view key) {
  out.Append(indent);
  AppendJsonString(out, key);
  out.Append(": ");
}

void AppendJsonTable(LineWriter& out, const TFreqTable& table) {
  // An empty table gives []. The entries keep their stored order and are written as they stand, a
  // negative frequency included.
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

void AppendJsonScenario(LineWriter& out, const TScenario& s) {
  using namespace scenario_keys;
  constexpr std::string_view kIndent = "    ";
  // The day tables the scenario gives follow the three, by the same keys.
  std::vector<std::pair<std::string_view, const TFreqTable*>> tables = {
      {kDemand, &s.DemandTable},
      {kWeekdaySupply, &s.WeekdaySupply},
      {kWeekendSupply, &s.WeekendSupply}};
  for (const TGivenDayTable& day : GivenDayTables(s)) tables.push_back({day.Key, day.Table});
  const std::pair<std::string_view, int32_t> integers[] = {
      {kMinDrivers, s.MinDrivers}, {kMaxDrivers, s.MaxDrivers}, {kWeekCount, s.WeekCount},
      {kDriverCost, s.DriverCost}, {kHiredCost, s.HiredCost},   {kPenaltyCost, s.PenaltyCost},
      {kShowTables, s.ShowTables}};
  out.Append("{\n");
  // Each table and each integer ends with a comma because the report's name comes last and closes
  // the object without one. A new member therefore belongs before the name.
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

std::string ShortestDecimal(double value) {
  // The value must be finite: unlike PutCell, this function has no text for an unknown figure.
  char text[kMaxDoubleTextSize];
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

// Continues an object already begun: each member brings its own leading comma, so another member
// must stand before it. With no limit set, service_optimum is left out; with a limit but no
// optimum for it, the member is there and null, so a reader can tell the two cases apart.
void AppendJsonWhatIf(LineWriter& out, const TWhatIf& what_if) {
  const TCostRanges& r = what_if.Ranges;
  out.Append(",\n  \"ranging\": {\"driver_cost\": ");
  AppendJsonRange(out, r.Driver);
  out.Append(", \"hired_cost\": ");
  AppendJsonRange(out, r.Hired);
  out.Append(", \"penalty_cost\": ");
  AppendJsonRange(out, r.Penalty);
  out.Append("}");
  if (!what_if.Limit) return;
  out.Append(",\n  \"service_optimum\": ");
  if (what_if.ServiceOptimum) {
    out.AppendInt(*what_if.ServiceOptimum);
  } else {
    out.Append("null");
  }
}

// The texts a row's figures are written between: the CSV's or the JSON's.
struct RowForm {
  std::array<ShortText, kColumnCount> leads;  // before each cell: commas or keys
  std::array<ShortText, 3> long_run_leads;    // before each of the long run's cells
  ShortText unknown;                          // a figure that one batch cannot give
  ShortText yes, no;                          // practically optimal or not
  ShortText close;                            // the line end or the object's brace
};

// A count's row, each figure after its lead, then the long run's.
void AppendRow(TextChunk& out, const TCountStats& count, const TLongRun* run, std::size_t row,
               const RowForm& form);

const RowForm& JsonRowForm() {
  // Built on the first call and shared by the rows after it. The language runs the initialization
  // of a local static once, even when several threads arrive together.
  static const RowForm form = [] {
    const std::vector<ShortText> keys = JsonKeys();
    RowForm f;
    // Keys 0 to 17 go before the count's own cells, keys 18 to 20 before the long run's. Without a
    // long run the latter stay unused, and the brace in close ends the object either way.
    std::copy_n(keys.begin(), kColumnCount, f.leads.begin());
    std::copy_n(keys.begin() + kColumnCount, 3, f.long_run_leads.begin());
    f.unknown = Short({"null"});
    f.yes = Short({"true"});
    f.no = Short({"false"});
    f.close = Short({"}"});
    return f;
  }();
  return form;
}

const RowForm& CsvRowForm() {
  static const RowForm form = [] {
    RowForm f;
    f.leads.fill(Short({","}));
    // No comma goes before the first cell. The unknown text is empty too, so an unknown figure
    // leaves nothing between its commas and the row keeps its number of fields.
    f.leads[0] = Short({});
    f.long_run_leads.fill(Short({","}));
    f.unknown = Short({});
    f.yes = Short({"1"});
    f.no = Short({"0"});
    f.close = Short({"\r\n"});
    return f;
  }();
  return form;
}

// "16-18", "3, 5-7, 9"; ".." joins a range with a negative end.
std::string NearBestRanges(const std::vector<int32_t>& near_best) {
  // Expects ascending counts without duplicates, as a run grows only by a count one above its
  // last. Runs past the first kMaxRanges are walked but not written, and listed adds up the counts
  // shown. For 0, 2, 4 and so on to 18, then 19, there are ten runs; the eight shown hold one
  // count each, so listed is 8 of 11 and the total is appended.
  std::string text;
  int ranges = 0;
  int64_t listed = 0;
  for (std::size_t i = 0; i < near_best.size();) {
    std::size_t last = i;
    // The next count is worked out in 64 bits, since adding 1 to the largest int32_t would
    // overflow.
    while (last + 1 < near_best.size() && int64_t{near_best[last + 1]} == near_best[last] + 1LL) {
      ++last;
    }
    if (++ranges <= kMaxRanges) {
      if (!text.empty()) text += ", ";
      text += MessageCountRun(near_best[i], near_best[last]);
      listed += static_cast<int64_t>(last - i + 1);
    }
    i = last + 1;
  }
  if (const auto all = static_cast<int64_t>(near_best.size()); listed < all) {
    text +=
        Format(TrN(all, ", … ({1} count in all)", ", … ({1} counts in all)"), MessageInteger(all));
  }
  return text;
}

// Room for any ExactDecimal text: a sign, 39 digits, the point and the
// decimals.
constexpr std::size_t kMaxExactSize = 64;

constexpr uint64_t PowerOfTen(int n) {
  // Correct up to n = 19; 10^20 no longer fits 64 bits.
  uint64_t power = 1;
  while (n-- > 0) power *= 10;
  return power;
}

// The digits of any 128-bit value; the rare ones beyond 64 bits in parts of
// 19 digits, so that a whole part costs one or two 128-bit divisions at most.
char* FormatWhole(unsigned __int128 value, char* out) {
  if (value <= INT64_MAX) return FormatInt(static_cast<int64_t>(value), out);
  if (value <= UINT64_MAX) {
    return std::to_chars(out, out + kMaxExactSize, static_cast<uint64_t>(value)).ptr;
  }
  constexpr uint64_t kPart = PowerOfTen(19);
  // The upper part is written first, by the same function, and the lower 19 digits start where it
  // ends. 10^25 splits into 1000000 and a low part of 0.
  out = FormatWhole(value / kPart, out);
  char* const end = out + 19;
  auto low = static_cast<uint64_t>(value % kPart);
  // The loop fills all 19 places instead of stopping when low reaches 0, so the low part keeps its
  // leading zeros: the 0 of 10^25 is written as 19 zeros.
  for (char* p = end; p != out; low /= 10) *--p = static_cast<char>('0' + low % 10);
  return end;
}

// m / d as its whole part, the next `decimals` digits as one number (scale
// is 10^decimals) and what is left over, 0 <= left < d.
struct Quotient {
  unsigned __int128 whole;
  uint64_t digits;
  unsigned __int128 left;
};

template <class U>
Quotient DivideAs(U m, U d, uint64_t scale) {
  // rest is below d, so scaled stays below d * scale and digits below scale; the caller has to
  // pick a U that holds d * scale. For 2 / 3 at a scale of 1000000, rest is 2, scaled 2000000,
  // digits 666666 and left 2.
  const U rest = m % d;
  const U scaled = rest * scale;
  return {m / d, static_cast<uint64_t>(scaled / d), scaled % d};
}

Quotient Divide(unsigned __int128 m, unsigned __int128 d, int decimals) {
  const uint64_t scale = PowerOfTen(decimals);
  // The long run's figures nearly always fit 64 bits, whose division is one
  // instruction; the 128-bit one is a library call.
  if (m <= UINT64_MAX && d <= UINT64_MAX / scale) {
    return DivideAs<uint64_t>(static_cast<uint64_t>(m), static_cast<uint64_t>(d), scale);
  }
  // A single 128-bit step is enough while d * scale fits. At six decimals that covers denominators
  // up to about 3.4 * 10^32.
  if (d <= ~static_cast<unsigned __int128>(0) / scale) return DivideAs(m, d, scale);
  // Beyond that the decimals come one at a time, as in long division. Taking the remainder in each
  // round brings left below d again, which the next tenfold relies on, and the result has the same
  // meaning as DivideAs's.
  Quotient q{m / d, 0, m % d};
  for (int k = 0; k < decimals; ++k) {  // d below 2^123: ten remainders fit
    q.left *= 10;
    q.digits = q.digits * 10 + static_cast<uint64_t>(q.left / d);
    q.left %= d;
  }
  return q;
}

// num / den to the given decimals (at most 18), rounded half
// to even, trailing zeros dropped; den > 0 and below 2^123.
char* ExactDecimal(__int128 num, __int128 den, int decimals, char* out) {
  const bool negative = num < 0;
  // The negation is done on the unsigned value, which is defined even for the smallest __int128.
  // All further work uses the magnitude, so a negative number rounds like its positive
  // counterpart.
  const unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(num) : num;
  const auto d = static_cast<unsigned __int128>(den);
  Quotient q = Divide(magnitude, d, decimals);
  const uint64_t scale = PowerOfTen(decimals);
  // The last digit kept decides a tie: the last decimal or, with no decimals asked for, the last
  // digit of the whole part. At zero decimals 5 / 2 stays at 2 and 7 / 2 becomes 4.
  const bool odd = decimals > 0 ? q.digits % 2 == 1 : q.whole % 2 == 1;
  // Comparing left with d - left tells whether the remainder is below, at or above half of d
  // without doubling it. For 2 / 3 left is 2 and d - left is 1, so 666666 becomes 666667.
  if (q.left > d - q.left || (q.left == d - q.left && odd)) {
    // Rounding up can run through all the decimals: 1.99999995 has the digits 999999, which become
    // 1000000, equal to scale, so they return to 0 and the whole part becomes 2. With no decimals
    // scale is 1, and the same step carries each rounding up into the whole part.
    if (++q.digits == scale) {
      q.digits = 0;
      ++q.whole;
    }
  }
  // The sign depends on the rounded figures, so -1 / 2000000 at six decimals gives 0 and not -0.
  if (negative && (q.whole != 0 || q.digits != 0)) *out++ = '-';
  out = FormatWhole(q.whole, out);
  if (q.digits == 0) return out;
  *out++ = '.';
  int shown = decimals;
  // digits is not 0 here, so the loop ends. Each zero dropped takes a place off shown: 500000 with
  // six places becomes 5 with one.
  while (q.digits % 10 == 0) {
    q.digits /= 10;
    --shown;
  }
  // Fills the places from right to left and pads with zeros, so the digits 2 with six places give
  // 000002.
  for (int k = shown; k > 0; --k, q.digits /= 10) {
    out[k - 1] = static_cast<char>('0' + q.digits % 10);
  }
  return out + shown;
}

std::string ExactDecimal(__int128 num, __int128 den, int decimals) {
  char text[kMaxExactSize];
  return {text, ExactDecimal(num, den, decimals, text)};
}

// Shared by the row writer, LongRunDayCost and LongRunDiff, so that a figure reads the same in a
// row and on its own.
constexpr int kLongRunDecimals = 6;

// Room for the longest row: every cell at its longest after its lead, and
// the close (short texts are copied kShortSize bytes at a time).
constexpr std::size_t kMaxRowSize = kColumnCount * (kShortSize + kMaxDoubleTextSize) +
                                    3 * (kShortSize + kMaxExactSize) + kShortSize;

void AppendRow(TextChunk& out, const TCountStats& count, const TLongRun* run, std::size_t row,
               const RowForm& form) {
  // A wide long run's figures come as text of their own length.
  std::string wide[2];
  // These texts are made before Reserve because kMaxRowSize does not cover them: their lengths
  // have to be added to the room asked for. For other runs both stay empty and add nothing.
  if (run != nullptr && run->Wide) {
    wide[0] = LongRunDayCost(*run, row);
    wide[1] = LongRunDiff(*run, row);
  }
  char* p = out.Reserve(kMaxRowSize + wide[0].size() + wide[1].size());
  const std::array<Cell, kColumnCount> cells = CellsOf(count);
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    p = PutShort(p, form.leads[i]);
    p = PutCell(p, cells[i], form.unknown);
  }
  // row indexes the long run's arrays directly, so the counts must arrive in the long run's own
  // order, starting from its first count.
  if (run != nullptr) {
    const TLongRun& r = *run;
    p = PutShort(p, form.long_run_leads[0]);
    p = !r.Wide ? ExactDecimal(r.CostSums[row], r.Denominator, kLongRunDecimals, p)
                : PutText(p, wide[0]);
    p = PutShort(p, form.long_run_leads[1]);
    // The difference is taken between the exact sums and rounded only then. Over a denominator of
    // 2000000, sums standing for 1005.0000015 and 1000.0000005 give 5.000001, while subtracting
    // the two rounded texts would give 5.000002.
    p = !r.Wide ? ExactDecimal(r.CostSums[row] - r.CostSums[r.Optimum], r.Denominator,
                               kLongRunDecimals, p)
                : PutText(p, wide[1]);
    p = PutShort(p, form.long_run_leads[2]);
    p = PutShort(p, r.PracticallyOptimal[row] ? form.yes : form.no);
  }
  out.Advance(PutShort(p, form.close));
}

// [[first, last], ...]
void AppendJsonRanges(LineWriter& out, const std::vector<std::pair<int64_t, int64_t>>& ranges) {
  out.Append("[");
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    out.Append(k == 0 ? "[" : ", [");
    out.AppendInt(ranges[k].first);
    out.Append(", ");
    out.AppendInt(ranges[k].second);
    out.Append("]");
  }
  out.Append("]");
}

}  // namespace

// i is an index into the run, not a number of drivers; the count it stands for is run.Drivers(i).
std::string LongRunDayCost(const TLongRun& run, std::size_t i) {
  return run.Wide ? RoundedDecimal(run.WideCostSums[i], run.WideDenominator, kLongRunDecimals)
                  : ExactDecimal(run.CostSums[i], run.Denominator, kLongRunDecimals);
}

std::string LongRunDiff(const TLongRun& run, std::size_t i) {
  return run.Wide ? RoundedDecimal(run.WideCostSums[i] - run.WideCostSums[run.Optimum],
                                   run.WideDenominator, kLongRunDecimals)
                  : ExactDecimal(run.CostSums[i] - run.CostSums[run.Optimum], run.Denominator,
                                 kLongRunDecimals);
}

std::vector<std::pair<int64_t, int64_t>> PracticallyOptimalRanges(const TLongRun& run) {
  // Flags of true, true, false for the counts 16 to 18 give the single range [16, 17]. If no count
  // is flagged the list is empty.
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (!run.PracticallyOptimal[i]) continue;
    if (!ranges.empty() && ranges.back().second + 1 == run.Drivers(i)) {
      ranges.back().second = run.Drivers(i);
    } else {
      ranges.emplace_back(run.Drivers(i), run.Drivers(i));
    }
  }
  return ranges;
}

namespace {

// The optimum's long-run daily cost and the practically optimal counts, as
// the lines of standard error write them.
std::string OptimumCostText(const TLongRun& run) {
  // Rounded once, from the sums to whole roubles. Starting from the six-decimal text would round
  // twice and could tip a value near a half.
  const std::string digits =
      run.Wide ? RoundedDecimal(run.WideCostSums[run.Optimum], run.WideDenominator, 0)
               : ExactDecimal(run.CostSums[run.Optimum], run.Denominator, 0);
  return MessageDecimal(digits);
}

std::string PracticallyOptimalText(const TLongRun& run) {
  std::string set;
  const auto ranges = PracticallyOptimalRanges(run);
  // As in NearBestRanges at most kMaxRanges ranges are shown, but here the ellipsis stands alone,
  // without a total.
  for (std::size_t k = 0; k < ranges.size() && k < kMaxRanges; ++k) {
    if (k > 0) set += ", ";
    set += MessageCountRun(ranges[k].first, ranges[k].second);
  }
  if (ranges.size() > kMaxRanges) set += ", …";
  return set;
}

}  // namespace

namespace {

// When more drivers are always cheaper there is no best count to name, so both figures are null
// and the last flag tells why. The text starts with a comma and so needs a member before it.
void AppendJsonTablesOptimum(LineWriter& out, const TTablesOptimum& t) {
  out.Append(",\n  \"tables_optimum\": {\"drivers\": ");
  if (t.MoreDriversAlwaysCheaper) {
    out.Append("null, \"day_cost\": null");
  } else {
    out.AppendInt(t.Drivers);
    out.Append(", \"day_cost\": ");
    out.Append(RoundedDecimal(t.CostSum, t.Days, kLongRunDecimals));
  }
  out.Append(t.InsideRange ? ", \"inside_range\": true" : ", \"inside_range\": false");
  out.Append(t.MoreDriversAlwaysCheaper ? ", \"more_drivers_always_cheaper\": true}"
                                        : ", \"more_drivers_always_cheaper\": false}");
}

// What a line of the long run's answer leads with where the range does not
// hold the tables' optimum; empty where it does.
std::string LeadOf(const TLongRun& run) {
  // The last count sits at index size() - 1, so the run must hold at least one count.
  return TablesOptimumLead(run.TablesOptimum, run.First, run.Drivers(run.size() - 1));
}

}  // namespace

std::string LongRunText(const TLongRun& run) {
  // TrN picks the wording by the number of drivers and Format fills the numbered places from its
  // arguments. The two messages number them differently: the cost is {3} after a lead and {2}
  // without one.
  if (const std::string lead = LeadOf(run); !lead.empty()) {
    return Format(TrN(run.OptimumDrivers(),
                      "{1}; within the range: {2} driver, {3} roubles a day; practically "
                      "optimal {4}",
                      "{1}; within the range: {2} drivers, {3} roubles a day; practically "
                      "optimal {4}"),
                  lead, MessageInteger(run.OptimumDrivers()), OptimumCostText(run),
                  PracticallyOptimalText(run));
  }
  return Format(TrN(run.OptimumDrivers(),
                    "long-run optimum {1} driver, {2} roubles a day; practically optimal {3}",
                    "long-run optimum {1} drivers, {2} roubles a day; practically optimal {3}"),
                MessageInteger(run.OptimumDrivers()), OptimumCostText(run),
                PracticallyOptimalText(run));
}

SummaryCsvWriter::SummaryCsvWriter(FileSave& file) : out_(file) {}
// Defined here, where row_chunks.h is included: the header only declares RowChunks, and unique_ptr
// needs the complete type to delete it.
SummaryCsvWriter::~SummaryCsvWriter() = default;

void SummaryCsvWriter::Begin(const TRunFigures& run, const std::vector<int32_t>&) {
  // The row callback keeps a copy of this pointer, so the long run must live until End has
  // finished the rows. The near-best list goes unused, since each row carries its own flag.
  long_run_ = run.LongRun;
  rows_ = std::make_unique<RowChunks>(
      out_, [run = long_run_](TextChunk& out, const TCountStats& count, std::size_t row) {
        AppendRow(out, count, run, row, CsvRowForm());
      });
  out_.Append(kSummaryColumns);
  if (long_run_ != nullptr) {
    out_.Append(",");
    out_.Append(kLongRunColumns);
  }
  out_.EndLine();
}

void SummaryCsvWriter::Count(const TCountStats& count) {
  rows_->Add(count);
}

void SummaryCsvWriter::End() {
  // The rows are written through out_, so they have to be finished before it is.
  rows_->Finish();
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

// The scenario, what_if and findings are held by reference or pointer and read in Begin, so they
// must live until then. Records given to SetRecords are read there too, so that call has to come
// before Begin.
SummaryJsonWriter::SummaryJsonWriter(const TScenario& scenario, FileSave& file,
                                     const TWhatIf* what_if, const WordedFindings* findings)
    : scenario_(scenario), out_(file), what_if_(what_if), findings_(findings) {}
SummaryJsonWriter::~SummaryJsonWriter() = default;

void SummaryJsonWriter::Begin(const TRunFigures& run, const std::vector<int32_t>& near_best) {
  long_run_ = run.LongRun;
  rows_ = std::make_unique<RowChunks>(
      out_, [run = long_run_](TextChunk& out, const TCountStats& count, std::size_t row) {
        // The separator goes before each row but the first, so no comma is left over after the
        // last object.
        if (row > 0) out.Append(",\n");
        AppendRow(out, count, run, row, JsonRowForm());
      });
  out_.Append("{\n  \"seed\": \"");
  AppendUnsigned(out_, run.Seed);
  out_.Append("\",\n  \"weeks\": ");
  out_.AppendInt(run.Weeks);
  out_.Append(",\n  \"batches\": ");
  out_.AppendInt(run.Batches);
  out_.Append(",\n  \"recommendation\": ");
  // The same call as VerboseLine makes, so the file and the line name the same count. The member
  // best below stays the simulation's own choice and may differ.
  out_.AppendInt(Recommend(run.LongRun, run.Best).Count);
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
  if (const TLongRun* long_run = run.LongRun) {
    out_.Append(",\n  \"optimum\": ");
    out_.AppendInt(long_run->OptimumDrivers());
    out_.Append(",\n  \"optimum_day_cost\": ");
    out_.Append(LongRunDayCost(*long_run, long_run->Optimum));
    if (long_run->TablesOptimum) AppendJsonTablesOptimum(out_, *long_run->TablesOptimum);
    out_.Append(",\n  \"practically_optimal\": ");
    AppendJsonRanges(out_, PracticallyOptimalRanges(*long_run));
    out_.Append(",\n  \"tolerance_percent\": ");
    // Up to nine decimals here instead of six; a tolerance of 5 / 10 is written as 0.5.
    out_.Append(ExactDecimal(long_run->Tolerance.numerator, long_run->Tolerance.denominator, 9));
  }
  // Parts that were not given are left out altogether instead of being written as null.
  if (what_if_ != nullptr) AppendJsonWhatIf(out_, *what_if_);
  if (findings_ != nullptr) AppendJsonFindings(out_, findings_->findings, findings_->messages);
  if (records_ != nullptr) out_.Append(RecordsJsonMember(*records_));
  out_.Append(",\n  \"scenario\": ");
  AppendJsonScenario(out_, scenario_);
  out_.Append(",\n  \"counts\": [\n");
}

void SummaryJsonWriter::Count(const TCountStats& count) {
  rows_->Add(count);
  // Serves only End, which has to know whether there were rows; the callback gets its row number
  // from rows_.
  ++row_;
}

void SummaryJsonWriter::End() {
  rows_->Finish();
  // The last object leaves its line open, so a line break comes before the bracket. With no rows,
  // Begin's own line break is still the last thing written and another would leave a blank line.
  out_.Append(row_ == 0 ? "  ]\n}\n" : "\n  ]\n}\n");
  out_.Finish();
}

void WriteSummaryJson(const TScenario& scenario, const TRunStats& stats,
                      std::string_view file_name) {
  FileSave file(file_name);
  WriteSummaryJson(scenario, stats, file);
}

void WriteSummaryJson(const TScenario& scenario, const TRunStats& stats, FileSave& file,
                      const TWhatIf* what_if) {
  SummaryJsonWriter writer(scenario, file, what_if);
  StreamRunStats(stats, writer);
}

std::string VerboseLine(const TRunFigures& run, const TCountStats* best,
                        const std::vector<int32_t>& near_best, std::string_view report_name) {
  const auto money = [](double value) { return MessageNumber(std::nearbyint(value), 0); };
  std::string cost;
  // Without best the cost stays empty. The half-width is the upper end less the mean: 62649 -
  // 62137.4 = 511.6, shown as 512. An upper end that is not finite means that there is no interval
  // to show.
  if (best != nullptr) {
    cost = std::isfinite(best->Ci95High)
               ? Format(Tr("{1} ± {2} roubles a day (95 %)"), money(best->MeanDayCost),
                        money(best->Ci95High - best->MeanDayCost))
               : Format(Tr("{1} roubles a day (no interval from a single week)"),
                        money(best->MeanDayCost));
  }
  char seed[kMaxIntTextSize];
  const std::string_view seed_text(seed, std::to_chars(seed, seed + sizeof seed, run.Seed).ptr);
  const std::string report = ShownCp1251(report_name);
  // The one answer first; the run's own figures after it, as its check.
  const TRecommendation r = Recommend(run.LongRun, run.Best);
  if (!r.FromLongRun) {
    return Format(TrN(r.Count,
                      "staffplan: recommended: {1} driver (the simulation's best, without a long "
                      "run for these tables): {2}; near-best {3}; seed {4}; report {5}",
                      "staffplan: recommended: {1} drivers (the simulation's best, without a long "
                      "run for these tables): {2}; near-best {3}; seed {4}; report {5}"),
                  MessageInteger(r.Count), cost, NearBestRanges(near_best), seed_text, report);
  }
  // Relies on FromLongRun being set only when a long run was passed to Recommend, as the pointer
  // is followed without a test.
  const TLongRun& long_run = *run.LongRun;
  if (const std::string lead = LeadOf(long_run); !lead.empty()) {
    return Format(TrN(r.Count,
                      "staffplan: {1}; within the range: {2} driver, {3} roubles a day in the "
                      "long run (practically optimal {4}); {5}; the simulation's best: {6}; "
                      "near-best {7}; seed {8}; report {9}",
                      "staffplan: {1}; within the range: {2} drivers, {3} roubles a day in the "
                      "long run (practically optimal {4}); {5}; the simulation's best: {6}; "
                      "near-best {7}; seed {8}; report {9}"),
                  lead, MessageInteger(r.Count), OptimumCostText(long_run),
                  PracticallyOptimalText(long_run), RangeCheckMessage(r, run.Weeks), cost,
                  NearBestRanges(near_best), seed_text, report);
  }
  return Format(TrN(r.Count,
                    "staffplan: recommended: {1} driver (the long-run optimum, {2} roubles a day; "
                    "practically optimal {3}); {4}; the simulation's best: {5}; near-best {6}; "
                    "seed {7}; report {8}",
                    "staffplan: recommended: {1} drivers (the long-run optimum, {2} roubles a day; "
                    "practically optimal {3}); {4}; the simulation's best: {5}; near-best {6}; "
                    "seed {7}; report {8}"),
                MessageInteger(r.Count), OptimumCostText(long_run),
                PracticallyOptimalText(long_run), CheckMessage(r, run.Weeks), cost,
                NearBestRanges(near_best), seed_text, report);
}

std::string VerboseLine(const TRunStats& stats, std::string_view report_name) {
  // best points into stats.Counts and stays null when no count equals stats.Best. near_best takes
  // over the order of Counts, which must be ascending for neighbours to join into ranges.
  const TCountStats* best = nullptr;
  std::vector<int32_t> near_best;
  for (const TCountStats& c : stats.Counts) {
    if (c.Drivers == stats.Best) best = &c;
    if (c.NearBest) near_best.push_back(c.Drivers);
  }
  return VerboseLine(stats, best, near_best, report_name);
}

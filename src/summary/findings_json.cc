/*
 * Writes the findings array of the JSON summary straight into a LineWriter, piece by piece, with
 * no document held in memory. AppendJsonFindings frames a finding, and std::visit picks the Values
 * overload for the type its variant holds, so a new type in that variant needs an overload here
 * before this compiles. The overloads write through Members, which supplies braces, commas and
 * quoted keys. Nested objects and arrays share the one writer, so the order of calls and the end
 * of a Members' scope decide where text lands.
 */
#include "summary/findings_json.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/cp1251.h"
#include "platform/wide_int.h"
#include "summary/json_text.h"
#include "summary/summary.h"

namespace {

// The members of one "values" object, written in order.
class Members {
 public:
  // The opening brace goes out here and the closing one on destruction. A temporary Members(out)
  // therefore closes at the end of its statement, a named one at the end of its scope.
  explicit Members(LineWriter& out) : out_(out) { out_.Append("{"); }
  ~Members() { out_.Append("}"); }
  Members& Int(std::string_view key, int64_t value) {
    Key(key);
    out_.AppendInt(value);
    return *this;
  }
  // JSON has no NaN or infinity, so both become null; callers pass NAN on purpose for a figure
  // that is undefined.
  Members& Number(std::string_view key, long double value) {
    Key(key);
    out_.Append(std::isfinite(value) ? ShortestDecimal(static_cast<double>(value)) : "null");
    return *this;
  }
  Members& Text(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonUtf8(out_, value);
    return *this;
  }
  Members& MaybeInt(std::string_view key, const std::optional<int64_t>& value) {
    if (value) return Int(key, *value);
    Key(key);
    out_.Append("null");
    return *this;
  }
  // Writes the key and hands over the writer: the caller must append exactly one complete JSON
  // value before adding another member.
  LineWriter& Raw(std::string_view key) {
    Key(key);
    return out_;
  }

 private:
  // The separator goes before a member, not after it, so no trailing comma is left: Int("a",
  // 1).Int("b", 2) gives {"a": 1, "b": 2}.
  void Key(std::string_view key) {
    if (!first_) out_.Append(", ");
    first_ = false;
    AppendJsonUtf8(out_, key);
    out_.Append(": ");
  }
  LineWriter& out_;
  bool first_ = true;
};

std::string_view KindName(RareDaysMoveAnswer::Kind kind) {
  switch (kind) {
    case RareDaysMoveAnswer::Kind::kOrders:
      return "orders";
    case RareDaysMoveAnswer::Kind::kWeekdayHired:
      return "hired_weekday";
    // Leaves the switch for the return below it, which gives the function a value on every path.
    case RareDaysMoveAnswer::Kind::kSundayHired:
      break;
  }
  return "hired_sunday";
}

void Values(LineWriter& out, const LongRunLeftOut& f) {
  Members(out)
      .Int("pairs", static_cast<int64_t>(f.pairs))
      .Int("memory_needed_bytes", static_cast<int64_t>(f.memory_needed));
}

void Values(LineWriter& out, const OptimumAtRangeEdge& f) {
  Members members(out);
  members.Text("end", f.smallest ? "smallest" : "largest")
      .Int("optimum", f.optimum)
      .Number("optimum_day_cost", NearestLongDouble(f.optimum_cost, f.days))
      .Int("outside", f.outside)
      .Number("outside_day_cost", NearestLongDouble(f.outside_cost, f.days));
  // Unlike MaybeInt's null, an unset optional here leaves its members out altogether; the tables'
  // cost is read only when their optimum is set.
  if (f.tables_optimum) {
    members.Int("tables_optimum", *f.tables_optimum)
        .Number("tables_optimum_day_cost", NearestLongDouble(f.tables_optimum_cost, f.days));
  }
  // Written only when true, so a reader must take its absence as false.
  if (f.more_drivers_always_cheaper) members.Raw("more_drivers_always_cheaper").Append("true");
  if (f.practical_below) members.Int("practically_optimal_down_to", *f.practical_below);
  if (f.practical_above) members.Int("practically_optimal_up_to", *f.practical_above);
}

void Values(LineWriter& out, const RareDaysMoveAnswer& f) {
  Members members(out);
  members.Int("weeks", f.weeks).Int("optimum", f.optimum).Int("optimum_without", f.optimum_without);
  // The same writer as out: until the closing bracket is appended, nothing may be added through
  // members.
  LineWriter& list = members.Raw("rare");
  list.Append("[");
  for (std::size_t i = 0; i < f.rare.size(); ++i) {
    if (i > 0) list.Append(", ");
    const RareDaysMoveAnswer::Value& v = f.rare[i];
    // Destroyed at the end of each pass, which closes this value's brace before the next comma or
    // the bracket.
    Members members_of_value(list);
    members_of_value.Text("kind", KindName(v.kind))
        .Int("value", v.value)
        .Number("share", v.share)
        .Number("expected_days", v.expected);
    // AppendJsonUtf8 copies bytes as they are, so the cp1251 name has to be converted first.
    if (!v.table.empty()) members_of_value.Text("table", cp1251::ToUtf8(v.table));
  }
  list.Append("]");
}

// The percentage is taken of the optimum cost's absolute value, so it keeps the sign of f.more: 5
// more on a cost of -200 gives 2.5. A cost of zero gives null.
void Values(LineWriter& out, const RunMissesOptimum& f) {
  Members(out)
      .Int("best", f.best)
      .Int("optimum", f.optimum)
      .Number("optimum_day_cost", NearestLongDouble(f.optimum_cost, f.days))
      .Number("more_day_cost", NearestLongDouble(f.more, f.days))
      .Number("more_percent",
              f.optimum_cost != 0 ? NearestLongDouble(100 * f.more, abs(f.optimum_cost)) : NAN)
      .Int("weeks", f.weeks)
      .MaybeInt("suggested_weeks", f.suggested_weeks);
}

// Without defined shares the division by f.orders is not made and the share is null.
void Values(LineWriter& out, const ServiceLevelUnmet& f) {
  Members(out)
      .Number("limit_percent", f.limit.Percent())
      .Int("min_drivers", f.min_drivers)
      .Int("max_drivers", f.max_drivers)
      .Number("largest_count_unserved_share",
              f.shares_defined ? NearestLongDouble(f.largest_unserved, f.orders) : NAN);
}

// What a check does to the answer; null where the run has no scenario to
// judge it by, or the analysis is left out.
void Effect(Members& members, const std::optional<ModelEffect>& effect) {
  members.MaybeInt("optimum_under_check",
                   effect ? std::optional<int64_t>(effect->optimum) : std::nullopt);
  // The percentage is optional within the effect too, so a known optimum can stand beside a null
  // percentage.
  const std::optional<double> percent = effect ? effect->cost_of_ignoring_percent : std::nullopt;
  members.Number("cost_of_ignoring_percent",
                 percent ? *percent : std::numeric_limits<double>::quiet_NaN());
}

void Values(LineWriter& out, const DemandDiffersByWeekday& f) {
  Members members(out);
  members.Int("days", f.days)
      .Number("statistic", f.statistic)
      .Number("p_value", f.p_value)
      .Number("mean_orders", f.mean_orders);
  LineWriter& list = members.Raw("named");
  list.Append("[");
  for (std::size_t i = 0; i < f.named.size(); ++i) {
    if (i > 0) list.Append(", ");
    const DemandDiffersByWeekday::Day& day = f.named[i];
    Members(list)
        .Int("weekday", day.weekday)
        .Number("mean_orders", day.mean_orders)
        .Number("from_mean", day.from_mean);
  }
  list.Append("]");
  // Has to follow the closing bracket, or its members would land inside the array.
  Effect(members, f.effect);
}

void Values(LineWriter& out, const DemandDrifts& f) {
  Members members(out);
  members.Int("days", f.days)
      .Number("rho", f.rho)
      .Number("p_value", f.p_value)
      .Number("first_half_mean", f.first_half_mean)
      .Number("second_half_mean", f.second_half_mean);
  Effect(members, f.effect);
}

void Values(LineWriter& out, const DemandTracksHired& f) {
  Members members(out);
  members.Int("days", f.days).Number("rho", f.rho).Number("p_value", f.p_value);
  Effect(members, f.effect);
}

// The day costs here are taken over f.over, not over the f.days written as "days".
void Values(LineWriter& out, const RecordsMayMissRareDays& f) {
  Members(out)
      .Int("days", f.days)
      .Number("share", f.share)
      .Text("side", f.busier ? "busiest" : "quietest")
      .Int("held", f.held)
      .Int("supposed", f.added)
      .Int("answer", f.answer)
      .Int("optimum_with", f.optimum_with)
      .Number("optimum_with_day_cost", NearestLongDouble(f.optimum_cost, f.over))
      .Number("answer_more_day_cost", NearestLongDouble(f.more, f.over));
}

}  // namespace

// The text starts with a comma, so the enclosing object must already hold a member.
void AppendJsonFindings(LineWriter& out, std::span<const Finding> findings,
                        std::span<const std::string> messages) {
  out.Append(",\n  \"findings\": [");
  for (std::size_t i = 0; i < findings.size(); ++i) {
    out.Append(i == 0 ? "\n    {\"code\": " : ",\n    {\"code\": ");
    AppendJsonUtf8(out, findings[i].Code());
    out.Append(", \"severity\": ");
    AppendJsonUtf8(out, SeverityName(findings[i].severity));
    out.Append(", \"values\": ");
    std::visit([&out](const auto& values) { Values(out, values); }, findings[i].values);
    out.Append(", \"message\": ");
    // With fewer messages than findings, the later findings get an empty string and the member
    // stays present.
    AppendJsonUtf8(out, i < messages.size() ? messages[i] : std::string());
    out.Append("}");
  }
  // No findings gives "[]" on one line.
  out.Append(findings.empty() ? "]" : "\n  ]");
}

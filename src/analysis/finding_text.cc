/*
 * Turns the results of the analysis into sentences for the reader, in whichever message language
 * is in force. FindingMessage takes the struct held in a finding's variant, and overload
 * resolution picks the Text function that words it; that function chooses a translated pattern by
 * the struct's flags and fills its numbered places with figures the small helpers have already
 * formatted. CheckMessage and RangeCheckMessage word the simulation's verdict on a recommended
 * count through the shared CheckText. The language is ambient state: WordFindings sets it for its
 * own scope, while the other functions use the one already set. A pattern and its argument list
 * must change together, since the {n} places are matched by position.
 */
#include "analysis/finding_text.h"

#include <string_view>

#include "analysis/cost_ranging.h"
#include "messages/diagnostics.h"
#include "messages/figures.h"
#include "platform/cp1251.h"
#include "platform/double_text.h"
#include "platform/translation.h"
#include "platform/wide_int.h"

namespace {

// Rare values named at most.
constexpr std::size_t kMaxNamed = 4;

std::string Number(long double value, int decimals) {
  return MessageNumber(value, decimals);
}

std::string Whole(int64_t value) {
  return MessageInteger(value);
}

// The plural form is chosen by the magnitude while the printed number keeps its sign, so -1 takes
// the form for 1 and -3 the form for 3.
std::string Drivers(int64_t n) {
  return Format(TrN(n < 0 ? -n : n, "{1} driver", "{1} drivers"), Whole(n));
}

// Passes n to TrN as it is, without the sign handling of Drivers, so it is meant for counts that
// are not negative.
std::string Weeks(int64_t n) {
  return Format(TrN(n, "{1} week", "{1} weeks"), Whole(n));
}

// The reason is read from the fields in a fixed order: the flag for totals without a usable common
// multiple first, then pairs equal to zero, which marks the memory limit, and otherwise the number
// of pairs itself.
std::string Text(const LongRunLeftOut& f) {
  if (f.indices_too_many) {
    return std::string(
        Tr("the day tables' frequencies add up to totals that have no common "
           "multiple the long-run analysis can hold; it is left out"));
  }
  if (f.pairs == 0) {
    // Bytes are rounded up to whole MiB by adding 2^20 - 1 before the shift: 1 byte gives 1,
    // 1048576 bytes give 1 and 1048577 give 2. A need below one MiB therefore never reads as 0.
    return Format(Tr("the long-run analysis would need {1} MiB beside the simulation's memory, "
                     "which this machine cannot give; it is left out"),
                  Whole(static_cast<int64_t>((f.memory_needed + (1 << 20) - 1) >> 20)));
  }
  return Format(Tr("the tables give {1} pairs of values, too many for the long-run analysis; "
                   "it is left out"),
                MessageInteger(f.pairs));
}

// Names the scenario key to edit when the range must be widened at that end. The key is converted
// from CP1251 because the messages are built in UTF-8.
std::string KeyOfEnd(bool smallest) {
  return InQuotes(
      cp1251::ToUtf8(smallest ? scenario_keys::kMinDrivers : scenario_keys::kMaxDrivers));
}

std::string MoreDriversAlwaysCheaperText() {
  return std::string(
      Tr("with a driver cost below zero each further driver lowers the cost, so no "
         "count is the cheapest"));
}

// The cost is a total over the given days, not a daily figure; dividing the two gives roubles a
// day, so a total of 10000 over 3 days reads as 3333. Text for OptimumAtRangeEdge embeds this
// clause in a longer sentence and TablesOptimumLead returns it alone, so it carries no closing
// punctuation.
std::string OptimumOutsideText(int64_t drivers, const TWideInt& cost, const TWideInt& days,
                               int64_t min, int64_t max) {
  return Format(Tr("the optimum is {1} ({2} roubles a day), outside the range studied, {3}"),
                Drivers(drivers), MessageDecimal(RoundedDecimal(cost, days, 0)),
                MessageRange(min, max));
}

// The practically optimal counts going on past the range's ends.
std::string PracticalPastText(const OptimumAtRangeEdge& f) {
  // At least one of the two practical ends must be set, as the caller checks; with neither, the
  // sentence would end in an empty list of counts and empty brackets.
  std::string reach, keys;
  if (f.practical_below) {
    reach = Format(Tr("the smallest count studied, {1}, and beyond it down to {2}"),
                   Whole(f.min_drivers), Whole(*f.practical_below));
    keys = KeyOfEnd(true);
  }
  if (f.practical_above) {
    // Separators are added only when the lower end has been written, so a range passed at the
    // upper end alone does not begin with "; " or ", ".
    if (!reach.empty()) {
      reach += "; ";
      keys += ", ";
    }
    reach += Format(Tr("the largest count studied, {1}, and beyond it up to {2}"),
                    Whole(f.max_drivers), Whole(*f.practical_above));
    keys += KeyOfEnd(false);
  }
  return Format(Tr("the long-run optimum, {1}, lies within the range studied, {2}, but the "
                   "practically optimal counts reach {3}: widen the range ({4})"),
                Drivers(f.optimum), MessageRange(f.min_drivers, f.max_drivers), reach, keys);
}

// The cases are tried from the most specific to the plainest: practically optimal counts running
// past an end, then an optimum of the tables outside the range, and last a single count outside
// that costs less than the edge.
std::string Text(const OptimumAtRangeEdge& f) {
  if (f.practical_below || f.practical_above) return PracticalPastText(f);
  if (f.tables_optimum) {
    // {1} is a finished clause about the optimum outside; {2} and {3} give the best count inside
    // the range and its cost. Both costs are divided by the same f.days, so they can be compared.
    return Format(Tr("{1}; within it {2} cost the least ({3} roubles a day): widen the range "
                     "({4})"),
                  OptimumOutsideText(*f.tables_optimum, f.tables_optimum_cost, f.days,
                                     f.min_drivers, f.max_drivers),
                  Drivers(f.optimum), MessageDecimal(RoundedDecimal(f.optimum_cost, f.days, 0)),
                  KeyOfEnd(f.smallest));
  }
  // Russian agrees "would cost" with the count outside.
  const int64_t n = f.outside < 0 ? -f.outside : f.outside;
  // The two English forms are identical, but both are needed: n selects the translated form, and
  // the verb's subject is {2}, the count outside, not the optimum. The magnitude is used because
  // that count may be negative.
  const std::string_view pattern =
      f.smallest
          ? TrN(n,
                "the long-run optimum, {1}, is the smallest count studied, and {2} would cost "
                "less ({3} against {4} roubles a day): widen the range ({5})",
                "the long-run optimum, {1}, is the smallest count studied, and {2} would cost "
                "less ({3} against {4} roubles a day): widen the range ({5})")
          : TrN(n,
                "the long-run optimum, {1}, is the largest count studied, and {2} would cost "
                "less ({3} against {4} roubles a day): widen the range ({5})",
                "the long-run optimum, {1}, is the largest count studied, and {2} would cost "
                "less ({3} against {4} roubles a day): widen the range ({5})");
  // The cheaper count outside fills {3} and the optimum at the edge fills {4}, in the order of
  // "{3} against {4}"; swapping them would reverse the claim.
  std::string text = Format(pattern, Drivers(f.optimum), Drivers(f.outside),
                            MessageDecimal(RoundedDecimal(f.outside_cost, f.days, 0)),
                            MessageDecimal(RoundedDecimal(f.optimum_cost, f.days, 0)),
                            KeyOfEnd(f.smallest));
  // Only this last case adds the clause; the two returns above leave before the flag is read.
  if (f.more_drivers_always_cheaper) text += "; " + MoreDriversAlwaysCheaperText();
  return text;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// kind added later. Until it got a case of its own, such a kind would read as Sunday's hired
// drivers.
std::string_view KindText(RareDaysMoveAnswer::Kind kind) {
  switch (kind) {
    case RareDaysMoveAnswer::Kind::kOrders:
      return Tr("orders");
    case RareDaysMoveAnswer::Kind::kWeekdayHired:
      return Tr("hired drivers on weekdays");
    case RareDaysMoveAnswer::Kind::kSundayHired:
      break;
  }
  return Tr("hired drivers on Sunday");
}

std::string Text(const RareDaysMoveAnswer& f) {
  std::string named;
  // Values are named in the order of f.rare, so whoever fills the vector decides which ones
  // survive the cut at kMaxNamed.
  for (std::size_t k = 0; k < f.rare.size() && k < kMaxNamed; ++k) {
    const RareDaysMoveAnswer::Value& rare = f.rare[k];
    if (k > 0) named += ", ";
    // The share is a fraction and is shown as a percentage with two decimals: 0.0004 becomes 0.04,
    // which one decimal would show as 0.0.
    const std::string share = Number(100 * static_cast<long double>(rare.share), 2);
    // Without a table name the value is described by its kind and the share is of all days. With
    // one, the share is of that table's days only, hence "its days" in the second pattern.
    if (rare.table.empty()) {
      named += Format(Tr("{1} {2} ({3} % of days, about {4} in the simulation)"), Whole(rare.value),
                      KindText(rare.kind), share, Number(rare.expected, 1));
    } else {
      named += Format(Tr("{1} in {2} ({3} % of its days, about {4} in the simulation)"), Whole(rare.value),
                      InQuotes(cp1251::ToUtf8(rare.table)), share, Number(rare.expected, 1));
    }
  }
  // Five values give four names and the ellipsis; exactly four give no ellipsis, since nothing was
  // dropped.
  if (f.rare.size() > kMaxNamed) named += ", …";
  return Format(Tr("days too rare for a simulation of {1} to be likely to see them move the answer: "
                   "{2}; without them the long-run optimum would be {3}, with them it is {4}"),
                Weeks(f.weeks), named, Drivers(f.optimum_without), Drivers(f.optimum));
}

std::string Text(const RunMissesOptimum& f) {
  std::string weeks;
  // The clause brings its own leading "; " because the patterns below place it straight after
  // "run". Without a suggestion it stays empty and the sentence simply ends there.
  if (f.suggested_weeks) {
    // The inner Format settles the plural of the suggested weeks first, and its result becomes {1}
    // of the outer pattern. The run's own length has a separate plural, through Weeks.
    weeks =
        Format(Tr("; 95 % of simulations {1} name a practically optimal count (this one: {2})"),
               Format(TrN(*f.suggested_weeks, "from {1} week on", "from {1} weeks on"),
                      Whole(*f.suggested_weeks)),
               Weeks(f.weeks));
  }
  // A percentage needs a cost other than zero to divide by. The cost can be negative, so its
  // absolute value is the base and the result keeps the sign of f.more: 3 more on a cost of -200
  // is 300 / 200, or 1.50 %.
  if (f.optimum_cost != 0) {
    return Format(Tr("the simulation's best count, {1}, is not practically optimal: the long-run "
                     "optimum is {2}, and {3} costs {4} % ({5} roubles a day) more in the long "
                     "run{6}"),
                  Drivers(f.best), Drivers(f.optimum), Whole(f.best),
                  MessageDecimal(FixedDecimal(100 * f.more, abs(f.optimum_cost), 2)),
                  MessageDecimal(RoundedDecimal(f.more, f.days, 0)), weeks);
  }
  // The same sentence without the percentage, so its places are numbered anew: roubles move from
  // {5} to {4} and the weeks clause from {6} to {5}.
  return Format(Tr("the simulation's best count, {1}, is not practically optimal: the long-run "
                   "optimum is {2}, and {3} costs {4} roubles a day more in the long run{5}"),
                Drivers(f.best), Drivers(f.optimum), Whole(f.best),
                MessageDecimal(RoundedDecimal(f.more, f.days, 0)), weeks);
}

std::string Text(const ServiceLevelUnmet& f) {
  // The share left unserved is a quotient with the expected orders below the line, so this case
  // must be settled before the division by f.orders further down.
  if (!f.shares_defined) {
    return Format(Tr("--max-unserved {1} cannot apply: the tables expect 0 orders a day or fewer, "
                     "and a share of them is not defined"),
                  MessageShortest(f.limit.Percent()));
  }
  // The plural follows the largest count studied, because that count is the subject of "leaves" or
  // "leave" in {3}; the range in {1} has no say in it. The last figure is that count's unserved
  // orders as a percentage of all orders: 37 of 1000 reads as 3.7.
  return Format(TrN(f.max_drivers < 0 ? -f.max_drivers : f.max_drivers,
                    "no count of {1} leaves at most {2} % of orders unserved in the long run; "
                    "{3} leaves {4} %",
                    "no count of {1} leaves at most {2} % of orders unserved in the long run; "
                    "{3} leave {4} %"),
                MessageRange(f.min_drivers, f.max_drivers), MessageShortest(f.limit.Percent()),
                Drivers(f.max_drivers),
                MessageDecimal(FixedDecimal(100 * f.largest_unserved, f.orders, 1)));
}

// What the run's best costs more in the long run: a share of the optimum's
// cost (two decimals below 1 %, so that a count just outside the tolerance
// does not read as within it), or roubles where the optimum costs nothing.
std::string ExtraText(const TRecommendation& r) {
  if (r.RunBestExtraPercent) {
    const long double percent = *r.RunBestExtraPercent;
    // The number of decimals is decided on the value before rounding: 0.04 is written with two,
    // while 1 and above get one.
    return Format(Tr("{1} %"), Number(percent, percent < 1 ? 2 : 1));
  }
  return Format(Tr("{1} roubles a day"), Number(r.RunBestExtra, 0));
}

// A p-value as people read it: "p < 0.0001" below that, else four decimals.
std::string PValue(double p) {
  // The comparison is strict, so exactly 0.0001 reads "p = 0.0001". Without the cut, a smaller
  // value could round to 0.0000 and look like an impossible event.
  return p < 0.0001 ? Cat({"p < ", Number(0.0001, 4)}) : Cat({"p = ", Number(p, 4)});
}

// Expects a percentage, not a fraction: callers multiply by 100 first. No decimals are kept.
std::string Signed(double percent) {
  return MessagePercent(MessageSigned(percent, 0));
}

// Days count from 0 for Monday. Anything outside 0 to 5 reads as Sunday, not just 6, so a wrong
// index gives a plausible name and no error.
std::string_view NameOfWeekday(int32_t weekday) {
  switch (weekday) {
    case 0:
      return Tr("Monday");
    case 1:
      return Tr("Tuesday");
    case 2:
      return Tr("Wednesday");
    case 3:
      return Tr("Thursday");
    case 4:
      return Tr("Friday");
    case 5:
      return Tr("Saturday");
    default:
      break;
  }
  return Tr("Sunday");
}

// How much more the answer costs under a check's model.
std::string MoreText(const ModelEffect& e) {
  // The word "more" alone still completes "would cost {3}", so the callers' patterns need no
  // second version for an effect without a percentage.
  if (!e.cost_of_ignoring_percent) return std::string(Tr("more"));
  const double percent = *e.cost_of_ignoring_percent;
  return Format(Tr("{1} % more"), Number(percent, percent < 1 ? 2 : 1));
}

// What a check's model does to the answer, in the check's own words: moved
// names the new optimum, stays keeps the answer.
std::string EffectText(const ModelEffect& e, std::string_view moved, std::string_view stays) {
  // The patterns arrive already translated and must keep to this order: stays has the answer as
  // {1}; moved has the new optimum as {1}, the present answer as {2} and the extra cost as {3}.
  // With an answer of 12, an optimum of 14 and 0.5 %, moved gets "14 drivers", "12 drivers" and
  // "0.50 % more".
  if (e.optimum == e.answer) return Format(stays, Drivers(e.answer));
  return Format(moved, Drivers(e.optimum), Drivers(e.answer), MoreText(e));
}

std::string Text(const DemandDiffersByWeekday& f) {
  std::string named;
  for (const DemandDiffersByWeekday::Day& day : f.named) {
    if (!named.empty()) named += ", ";
    // The day's deviation is a fraction of the mean, so 0.25 is passed on as 25.
    named += Format(Tr("{1} {2}"), NameOfWeekday(day.weekday), Signed(100 * day.from_mean));
  }
  // With an effect the sentence reports what pricing by weekday does to the answer. Without one it
  // can only warn that the tables average over the week and say how to check a single day.
  if (f.effect) {
    const std::string effect = EffectText(
        *f.effect,
        Tr("counted for each day of the week, the optimum is {1}; keeping {2} would cost {3}: "
           "write the days' tables with --init --history"),
        Tr("counted for each day of the week, the optimum is the same: the answer stays {1}"));
    return Format(Tr("the records' orders differ by the day of the week (Kruskal-Wallis H = {1}, "
                     "{2}, {3} days): {4} against the mean of {5} a day; {6}"),
                  Number(f.statistic, 1), PValue(f.p_value), f.days, named,
                  Number(f.mean_orders, 1), effect);
  }
  return Format(Tr("the records' orders differ by the day of the week (Kruskal-Wallis H = {1}, "
                   "{2}, {3} days): {4} against the mean of {5} a day; the tables average over "
                   "the week, so the answer fits an average day: where one day differs strongly, "
                   "check the answer for that day alone with a scenario counted from that day's "
                   "records"),
                Number(f.statistic, 1), PValue(f.p_value), f.days, named, Number(f.mean_orders, 1));
}

std::string Text(const DemandDrifts& f) {
  // The change is relative to the earlier half: from 40 to 50 orders it is 100 * (50 / 40 - 1) =
  // 25. An earlier half averaging zero gives no ratio, so the division is skipped and the change
  // is set to 0.
  const double change =
      f.first_half_mean != 0 ? 100 * (f.second_half_mean / f.first_half_mean - 1) : 0;
  if (f.effect) {
    const std::string effect = EffectText(
        *f.effect,
        Tr("counted from the later half of the records, the optimum is {1}; keeping {2} would "
           "cost {3}: count a scenario from the recent records alone"),
        Tr("counted from the later half of the records, the optimum is the same: the answer "
           "stays {1}"));
    // The later half's mean comes before the earlier one's, in {4} and {5}, the opposite of the
    // order in time; the change in {6} runs from the earlier to the later.
    return Format(Tr("the records' orders drift over their period (Spearman's rho with the date "
                     "{1}, {2}, {3} days): the later half of the days averages {4} orders a day "
                     "against {5} in the earlier half ({6}); {7}"),
                  Number(f.rho, 2), PValue(f.p_value), f.days, Number(f.second_half_mean, 1),
                  Number(f.first_half_mean, 1), Signed(change), effect);
  }
  return Format(Tr("the records' orders drift over their period (Spearman's rho with the date "
                   "{1}, {2}, {3} days): the later half of the days averages {4} orders a day "
                   "against {5} in the earlier half ({6}); the tables mix both, so the answer "
                   "fits neither: count a scenario from the recent records alone"),
                Number(f.rho, 2), PValue(f.p_value), f.days, Number(f.second_half_mean, 1),
                Number(f.first_half_mean, 1), Signed(change));
}

std::string Text(const DemandTracksHired& f) {
  if (f.effect) {
    const std::string effect = EffectText(
        *f.effect,
        Tr("priced on the records' own days, orders and hired drivers together, the optimum is "
           "{1}; keeping {2} would cost {3}"),
        Tr("priced on the records' own days, orders and hired drivers together, the optimum is "
           "the same: the answer stays {1}"));
    // The sign of rho selects a whole sentence, not a word put into a shared one, so each
    // direction is translated as a unit. A rho of exactly 0 takes the second wording.
    const std::string_view pattern =
        f.rho < 0 ? Tr("the records' orders and the hired drivers available on the same day are "
                       "related (Spearman's rho {1}, {2}, {3} days): fewer hired drivers come on "
                       "busy days; {4}")
                  : Tr("the records' orders and the hired drivers available on the same day are "
                       "related (Spearman's rho {1}, {2}, {3} days): more hired drivers come on "
                       "busy days; {4}");
    return Format(pattern, Number(f.rho, 2), PValue(f.p_value), f.days, effect);
  }
  // The direction of the warning turns with the sign: if fewer hired drivers come on busy days,
  // independent draws understate the shortage, so the answer may hold too few permanent drivers;
  // if more come, too many.
  const std::string_view pattern =
      f.rho < 0 ? Tr("the records' orders and the hired drivers available on the same day are "
                     "related (Spearman's rho {1}, {2}, {3} days): fewer hired drivers come on "
                     "busy days; the model draws them independently, so the answer may keep too "
                     "few permanent drivers")
                : Tr("the records' orders and the hired drivers available on the same day are "
                     "related (Spearman's rho {1}, {2}, {3} days): more hired drivers come on "
                     "busy days; the model draws them independently, so the answer may keep too "
                     "many permanent drivers");
  return Format(pattern, Number(f.rho, 2), PValue(f.p_value), f.days);
}

std::string Text(const RecordsMayMissRareDays& f) {
  // Four patterns share one argument list: f.busier picks the wording and f.days the plural. A
  // change to a place in one of them has to be made in all four.
  const std::string_view pattern =
      f.busier
          ? TrN(f.days,
                "the records, {1} day, hold no day busier than {2} orders, yet a kind of day "
                "on {3} % of days can be missing from that many days (in 1 history of 20); were "
                "days of {4} orders that common, the optimum would be {5}, and {6} would cost "
                "{7} % ({8} roubles a day) more: the resampled figures cannot show such days",
                "the records, {1} days, hold no day busier than {2} orders, yet a kind of day "
                "on {3} % of days can be missing from that many days (in 1 history of 20); were "
                "days of {4} orders that common, the optimum would be {5}, and {6} would cost "
                "{7} % ({8} roubles a day) more: the resampled figures cannot show such days")
          : TrN(f.days,
                "the records, {1} day, hold no day quieter than {2} orders, yet a kind of day "
                "on {3} % of days can be missing from that many days (in 1 history of 20); were "
                "days of {4} orders that common, the optimum would be {5}, and {6} would cost "
                "{7} % ({8} roubles a day) more: the resampled figures cannot show such days",
                "the records, {1} days, hold no day quieter than {2} orders, yet a kind of day "
                "on {3} % of days can be missing from that many days (in 1 history of 20); were "
                "days of {4} orders that common, the optimum would be {5}, and {6} would cost "
                "{7} % ({8} roubles a day) more: the resampled figures cannot show such days");
  // The percentage is taken of the absolute cost of the optimum, with one decimal. Where that cost
  // is zero there is nothing to divide by, so a dash stands in its place and the roubles carry the
  // comparison.
  const std::string percent =
      f.optimum_cost != 0 ? MessageDecimal(FixedDecimal(100 * f.more, abs(f.optimum_cost), 1))
                          : std::string("—");
  // The extra cost is a total over f.over, which is a different divisor from f.days, the number of
  // days in the records.
  return Format(pattern, Whole(f.days), Whole(f.held),
                Number(100 * static_cast<long double>(f.share), 1), Whole(f.added),
                Drivers(f.optimum_with), Whole(f.answer), percent,
                MessageDecimal(RoundedDecimal(f.more, f.over, 0)));
}

}  // namespace

namespace {

// The run as the check of a count: the same count, another practically
// optimal one (worded by the caller), or one named by chance.
std::string CheckText(const TRecommendation& r, int64_t weeks, std::string_view same,
                      std::string_view agree) {
  // Equality is tested before Agree, so a run that names the very same count is never described as
  // costing more. The same pattern receives only the weeks and the count; agree also receives the
  // extra cost as {3}.
  if (r.RunBest == r.Count) return Format(same, Whole(weeks), Whole(r.RunBest));
  if (r.Agree) return Format(agree, Whole(weeks), Whole(r.RunBest), ExtraText(r));
  // {2} appears twice in the pattern and both places are filled by the one argument, the run's
  // best count.
  return Format(TrN(weeks,
                    "the simulation of {1} week named {2} by chance: in the long run {2} costs "
                    "{3} more",
                    "the simulation of {1} weeks named {2} by chance: in the long run {2} costs "
                    "{3} more"),
                Whole(weeks), Whole(r.RunBest), ExtraText(r));
}

}  // namespace

// Both patterns are looked up before CheckText chooses between them, each with the plural for
// weeks. The wording for a count named by chance is not passed in, as CheckText holds it for both
// callers.
std::string CheckMessage(const TRecommendation& r, int64_t weeks) {
  return CheckText(r, weeks,
                   TrN(weeks, "the simulation of {1} week agrees: its best is {2}",
                       "the simulation of {1} weeks agrees: its best is {2}"),
                   TrN(weeks,
                       "the simulation of {1} week agrees: its best is {2}, practically optimal "
                       "too ({3} more in the long run)",
                       "the simulation of {1} weeks agrees: its best is {2}, practically optimal "
                       "too ({3} more in the long run)"));
}

// An empty string means there is nothing to say first: the tables gave no optimum, or it lies
// inside the range. When more drivers are always cheaper, that is tested before the count and its
// cost are read, because there is then no cheapest count to name.
std::string TablesOptimumLead(const std::optional<TTablesOptimum>& tables, int64_t min,
                              int64_t max) {
  if (!tables || tables->InsideRange) return {};
  if (tables->MoreDriversAlwaysCheaper) return MoreDriversAlwaysCheaperText();
  return OptimumOutsideText(tables->Drivers, tables->CostSum, tables->Days, min, max);
}

// Differs from CheckMessage in claiming only that the run's count is best, or practically optimal,
// within the range studied; this suits an answer whose true optimum may lie outside.
std::string RangeCheckMessage(const TRecommendation& r, int64_t weeks) {
  return CheckText(r, weeks,
                   TrN(weeks, "the simulation of {1} week names the range's best too: {2}",
                       "the simulation of {1} weeks names the range's best too: {2}"),
                   TrN(weeks,
                       "the simulation of {1} week names {2}, practically optimal within the "
                       "range too ({3} more in the long run)",
                       "the simulation of {1} weeks names {2}, practically optimal within the "
                       "range too ({3} more in the long run)"));
}

// The generic lambda is instantiated for each alternative of the variant, so a finding type with
// no fitting Text overload fails to compile. New overloads belong in the unnamed namespace above
// this point, where the lambda can see them.
std::string FindingMessage(const Finding& finding) {
  return std::visit([](const auto& values) { return Text(values); }, finding.values);
}

WordedFindings WordFindings(const std::vector<Finding>& findings, Language language) {
  // The object must have a name: an unnamed temporary would be destroyed at the end of this
  // statement, before the loop words anything.
  const ScopedMessageLanguage scoped(language);
  WordedFindings worded{findings, {}};
  // Messages are appended in the order of the findings, so the message at index i words the
  // finding at index i.
  for (const Finding& f : findings) worded.messages.push_back(FindingMessage(f));
  return worded;
}

// This function and the two after it open the file's private helpers to other code, so that
// weekdays, changes and p-values read the same there as inside the findings.
std::string_view WeekdayName(int32_t weekday) {
  return NameOfWeekday(weekday);
}

std::string SignedPercent(double percent) {
  return Signed(percent);
}

std::string PValueText(double p) {
  return PValue(p);
}

/*
 * Builds the "records" member as one string and returns it for the caller to place. Number and
 * Rounded turn figures into JSON numbers, Test turns a model check into an object or null, and
 * RecordsJsonMember joins these with the resampled counts in a fixed order.
 */
#include "summary/records_json.h"

#include <cmath>

#include "messages/diagnostics.h"
#include "platform/double_text.h"

namespace {

// Comparing with zero also catches negative zero, which is replaced so that no "-0" is written.
std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  char text[kMaxDoubleTextSize];
  return {text, FormatShortestFixed(value == 0 ? 0.0 : value, text)};
}

// A figure rounded to a millionth: the regrets are sums of long doubles,
// and their last bits say nothing.
std::string Rounded(double value) {
  // 0.12345678 becomes 0.123457; a tiny negative rounds to negative zero, which Number writes as
  // plain zero.
  return Number(std::round(value * 1e6) / 1e6);
}

// A test not made gives its reason when it has one, otherwise null; the statistic's key is the
// caller's choice.
std::string Test(const RankTest& test, std::string_view statistic) {
  // The reasons are plain ASCII without quotes.
  if (!test.made && test.skipped != TestSkipped::kNo) {
    return Cat({"{\"skipped\": \"", SkippedReason(test.skipped), "\"}"});
  }
  if (!test.made) return "null";
  const std::string permutations =
      test.permutations > 0 ? Cat({", \"permutations\": ", std::to_string(test.permutations)}) : "";
  // The comparison is strict: a p-value equal to the level does not contradict, nor does NaN,
  // whose p_value is null.
  return Cat({"{\"", statistic, "\": ", Number(test.statistic),
              ", \"p_value\": ", Number(test.p_value), permutations,
              ", \"contradicts\": ", test.p_value < kModelCheckLevel ? "true" : "false", "}"});
}

}  // namespace

std::string RecordsJsonMember(const RecordsJudgement& r) {
  const ResampleVerdict& v = r.resampled;
  // The divisor of the shares: 150 optimal of 1000 resamples gives 0.15. With zero resamples the
  // quotient is not finite and is written as null.
  const auto b = static_cast<double>(v.resamples);
  std::string out = Cat({",\n  \"records\": {\"days\": ", std::to_string(v.days),
                         ", \"sundays\": ", std::to_string(v.sundays),
                         ", \"resamples\": ", std::to_string(v.resamples),
                         ", \"robust\": ", std::to_string(v.robust),
                         ", \"covers_held_days_only\": ",
                         v.covers_held_days_only ? "true" : "false", ",\n    \"counts\": ["});
  for (std::size_t i = 0; i < v.counts.size(); ++i) {
    const ResampledCount& c = v.counts[i];
    out += Cat({i == 0 ? "\n" : ",\n", "      {\"drivers\": ", std::to_string(c.drivers),
                ", \"share_of_resamples_optimal\": ", Number(static_cast<double>(c.optimal) / b),
                ", \"share_of_resamples_practically_optimal\": ",
                Number(static_cast<double>(c.practical) / b),
                ", \"regret_mean\": ", Rounded(c.regret_mean),
                ", \"regret_p95\": ", Rounded(c.regret_p95),
                ", \"regret_mean_percent\": ", Rounded(c.regret_mean_percent),
                ", \"regret_p95_percent\": ", Rounded(c.regret_p95_percent), "}"});
  }
  const ModelChecks& m = r.model;
  // The final braces close "checks" and "records"; the top object stays open for the caller.
  out += Cat({"\n    ],\n    \"checks\": {\"level\": ", Number(kModelCheckLevel), ", \"weekday\": ",
              Test(m.weekday, "kruskal_wallis_h"), ", \"drift\": ", Test(m.drift, "spearman_rho"),
              ", \"hired\": ", Test(m.hired, "spearman_rho"), "}}"});
  return out;
}

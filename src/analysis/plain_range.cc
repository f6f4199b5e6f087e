#include "analysis/plain_range.h"

#include <cstdint>

TPlainRange PlainRange(const TWholeRange& exact, int64_t own) {
  // An end past zero counts only for a cost the scenario has positive: a
  // negative cost (a subsidy) may well be priced either side of zero.
  // Compared wide: an exact end may lie far beyond 128 bits.
  const bool low =
      exact.Low && exact.Low->Wide() >= INT32_MIN && !(own > 0 && exact.Low->Wide() < 0);
  const bool high = exact.High && exact.High->Wide() <= INT32_MAX;
  TPlainRange r;
  if (low) r.Low = *exact.Low;
  if (high) r.High = *exact.High;
  r.Form = low && high ? TPlainRangeForm::kBetween
           : high      ? TPlainRangeForm::kAtMost
           : low       ? TPlainRangeForm::kFrom
                       : TPlainRangeForm::kAny;
  return r;
}

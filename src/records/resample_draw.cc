#include "records/resample_draw.h"

#include <limits>
#include <random>

namespace {

// The standard library's distributions want a generator of their own form.
struct Bits {
  using result_type = uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<uint64_t>::max(); }
  result_type operator()() { return random.Next(); }
  Xoshiro256& random;
};

}  // namespace

int64_t DrawBinomial(int64_t trials, double share, Xoshiro256& random) {
  if (trials <= 0 || share <= 0) return 0;
  if (share >= 1) return trials;
  Bits bits{random};
  return std::binomial_distribution<int64_t>(trials, share)(bits);
}

void DrawMultinomial(const std::vector<int64_t>& days, Xoshiro256& random,
                     std::vector<int64_t>& drawn) {
  drawn.assign(days.size(), 0);
  int64_t left = 0;  // days of the kinds not yet drawn
  for (const int64_t d : days) left += d;
  int64_t trials = left;
  for (std::size_t k = 0; k < days.size() && trials > 0; ++k) {
    // The last kind with days takes what is left: its share is 1.
    drawn[k] =
        DrawBinomial(trials, static_cast<double>(days[k]) / static_cast<double>(left), random);
    trials -= drawn[k];
    left -= days[k];
  }
}

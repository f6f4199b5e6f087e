// How far one unit cost may move, the other two held, before the best count
// changes. For a fixed count the expected daily cost is linear in each unit
// cost, so every count is a line Base + Slope * x in that cost x (all of
// them over one common positive denominator, which cancels). The best count
// stays the best over the stretch of x where its line is the lowest, a tie
// going to the smaller count: the piece of the lower envelope its line
// makes. Counts are fed one at a time, so no line needs keeping.
#ifndef STAFFPLAN_ANALYSIS_COST_RANGING_H_
#define STAFFPLAN_ANALYSIS_COST_RANGING_H_

#include <cstdint>
#include <optional>
#include <string>

template <class T>
struct TCostLine {
  T Base{};
  T Slope{};
};

// Whole roubles, ends included; an empty end is open: no value of the cost
// on that side makes another count the best.
struct TWholeRange {
  std::optional<__int128> Low;
  std::optional<__int128> High;
};

// T is __int128 for exact numerators (differences of two lines must fit,
// as they do below 2^126) or long double for the nearest figures.
template <class T>
class CostRanging {
 public:
  CostRanging(int64_t best_drivers, const TCostLine<T>& best)
      : drivers_(best_drivers), best_(best) {}

  // Narrows the range by one other count's line.
  void Add(int64_t drivers, const TCostLine<T>& line);
  TWholeRange Range() const { return range_; }

 private:
  int64_t drivers_;
  TCostLine<T> best_;
  TWholeRange range_;
};

extern template class CostRanging<__int128>;
extern template class CostRanging<long double>;

// Plain decimal digits, "-" before a negative value.
std::string WholeText(__int128 value);

#endif  // STAFFPLAN_ANALYSIS_COST_RANGING_H_

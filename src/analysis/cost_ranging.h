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
#include <type_traits>

#include "platform/wide_int.h"

template <class T>
struct TCostLine {
  T Base{};
  T Slope{};
};

// An end of a range in whole roubles. Lines of huge tables can cross
// beyond 128 bits, so it is kept wide; readers that hold 128 bits take it
// as such, and one beyond them ends the run as an overflow does.
class TWholeEnd {
 public:
  TWholeEnd(__int128 value) : value_(value) {}  // NOLINT: as 128-bit writers give it
  explicit TWholeEnd(const TWideInt& value) : value_(value) {}
  const TWideInt& Wide() const { return value_; }
  operator __int128() const;  // NOLINT: the 128-bit readers' view
  friend bool operator==(const TWholeEnd& a, const TWholeEnd& b) { return a.value_ == b.value_; }
  // Against plain integers, without going through either conversion.
  friend bool operator==(const TWholeEnd& a, __int128 b) { return a.value_ == b; }
  template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  friend bool operator==(const TWholeEnd& a, I b) {
    return a.value_ == b;
  }
  friend bool operator<(const TWholeEnd& a, const TWholeEnd& b) { return a.value_ < b.value_; }

 private:
  TWideInt value_;
};

// Whole roubles, ends included; an empty end is open: no value of the cost
// on that side makes another count the best.
struct TWholeRange {
  std::optional<TWholeEnd> Low;
  std::optional<TWholeEnd> High;
};

// T is __int128 where the numerators leave room for the differences of two
// lines (below 2^126), else TWideInt; exact either way.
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
extern template class CostRanging<TWideInt>;

// Plain decimal digits, "-" before a negative value.
std::string WholeText(__int128 value);
std::string WholeText(const TWholeEnd& value);

#endif  // STAFFPLAN_ANALYSIS_COST_RANGING_H_

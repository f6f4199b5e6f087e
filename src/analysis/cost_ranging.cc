#include "analysis/cost_ranging.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(a / b) and ceil(a / b) for b > 0; C++ division truncates toward 0.
__int128 FloorDiv(__int128 a, __int128 b) {
  const __int128 q = a / b;
  return q * b != a && a < 0 ? q - 1 : q;
}

__int128 CeilDiv(__int128 a, __int128 b) {
  const __int128 q = a / b;
  return q * b != a && a > 0 ? q + 1 : q;
}

// The whole x with step * x <= room (< room when strict), step > 0: the
// largest such x.
__int128 LargestBelow(__int128 room, __int128 step, bool strict) {
  return strict ? CeilDiv(room, step) - 1 : FloorDiv(room, step);
}

// Beyond this a long double bound is far outside any cost a scenario holds
// and would not convert; such an end is as good as open.
constexpr long double kFarEnough = 0x1p120L;

std::optional<__int128> LargestBelow(long double room, long double step, bool strict) {
  const long double ratio = room / step;
  if (!(std::fabs(ratio) < kFarEnough)) {
    return ratio > 0 ? std::nullopt : std::optional<__int128>(-static_cast<__int128>(kFarEnough));
  }
  const long double whole = std::floor(ratio);
  return static_cast<__int128>(strict && whole == ratio ? whole - 1 : whole);
}

// Whether the largest whole x with step * x <= room (< room when strict)
// lies below end, told by one product instead of a division: most counts'
// lines cross far from the best one's and change nothing.
bool Narrows(const std::optional<__int128>& end, __int128 room, __int128 step, bool strict) {
  __int128 reach = 0;
  if (!end || __builtin_mul_overflow(step, *end, &reach)) return true;
  return strict ? room <= reach : room < reach;
}

void Lower(std::optional<__int128>& end, __int128 value) {
  end = end ? std::min(*end, value) : value;
}

void Raise(std::optional<__int128>& end, __int128 value) {
  end = end ? std::max(*end, value) : value;
}

}  // namespace

// The best line stays at or below another for Base* + Slope* x <= Base +
// Slope x, that is (Slope* - Slope) x <= Base - Base*: an upper end where
// the best line is the steeper, a lower one where it is the flatter, none
// for parallel lines (the best is lower at the present cost, so always). A
// smaller count takes a tie, so against it the best must be strictly lower.
template <class T>
void CostRanging<T>::Add(int64_t drivers, const TCostLine<T>& line) {
  if (drivers == drivers_) return;
  const bool strict = drivers < drivers_;
  const T step = best_.Slope - line.Slope;
  const T room = line.Base - best_.Base;
  if (step > 0) {
    if constexpr (std::is_same_v<T, __int128>) {
      if (!Narrows(range_.High, room, step, strict)) return;
      Lower(range_.High, LargestBelow(room, step, strict));
    } else if (const auto high = LargestBelow(room, step, strict)) {
      Lower(range_.High, *high);
    }
  } else if (step < 0) {
    // (-step) x >= -room: the least such x is -(largest x' with (-step) x'
    // <= room), the same rounding mirrored.
    if constexpr (std::is_same_v<T, __int128>) {
      if (range_.Low && !Narrows(-*range_.Low, room, -step, strict)) return;
      Raise(range_.Low, -LargestBelow(room, -step, strict));
    } else if (const auto low = LargestBelow(room, -step, strict)) {
      Raise(range_.Low, -*low);
    }
  }
}

template class CostRanging<__int128>;
template class CostRanging<long double>;

std::string WholeText(__int128 value) {
  const bool negative = value < 0;
  unsigned __int128 u = negative ? -static_cast<unsigned __int128>(value) : value;
  std::string digits;
  do {
    digits += static_cast<char>('0' + static_cast<int>(u % 10));
    u /= 10;
  } while (u != 0);
  if (negative) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

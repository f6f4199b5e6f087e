#include "analysis/cost_ranging.h"

#include <algorithm>

#include "platform/checked.h"

namespace {

// floor(a / b) and ceil(a / b) for b > 0; C++ division truncates toward 0,
// and so does Boost's.
template <class T>
T FloorDiv(const T& a, const T& b) {
  const T q = a / b;
  return q * b != a && a < 0 ? T(q - 1) : q;
}

template <class T>
T CeilDiv(const T& a, const T& b) {
  const T q = a / b;
  return q * b != a && a > 0 ? T(q + 1) : q;
}

// The whole x with step * x <= room (< room when strict), step > 0: the
// largest such x.
template <class T>
T LargestBelow(const T& room, const T& step, bool strict) {
  return strict ? T(CeilDiv(room, step) - 1) : FloorDiv(room, step);
}

// Whether the largest whole x with step * x <= room (< room when strict)
// lies below end, told by one product instead of a division: most counts'
// lines cross far from the best one's and change nothing. Wide lines take
// the division: their products could outgrow even 256 bits.
bool Narrows(const std::optional<TWholeEnd>& end, __int128 room, __int128 step, bool strict) {
  __int128 reach = 0;
  if (!end || end->Wide() > INT64_MAX || end->Wide() < INT64_MIN ||
      __builtin_mul_overflow(step, static_cast<__int128>(*end), &reach)) {
    return true;
  }
  return strict ? room <= reach : room < reach;
}

bool Narrows(const std::optional<TWholeEnd>&, const TWideInt&, const TWideInt&, bool) {
  return true;
}

template <class T>
void Lower(std::optional<TWholeEnd>& end, const T& value) {
  const TWholeEnd v(value);
  if (!end || v < *end) end = v;
}

template <class T>
void Raise(std::optional<TWholeEnd>& end, const T& value) {
  const TWholeEnd v(value);
  if (!end || *end < v) end = v;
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
    if (!Narrows(range_.High, room, step, strict)) return;
    Lower(range_.High, LargestBelow(room, step, strict));
  } else if (step < 0) {
    // (-step) x >= -room: the least such x is -(largest x' with (-step) x'
    // <= room), the same rounding mirrored.
    const T flat = -step;
    if (range_.Low && !Narrows(TWholeEnd(TWideInt(-range_.Low->Wide())), room, flat, strict)) {
      return;
    }
    Raise(range_.Low, T(-LargestBelow(room, flat, strict)));
  }
}

template class CostRanging<__int128>;
template class CostRanging<TWideInt>;

TWholeEnd::operator __int128() const {
  constexpr auto kMax = static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1);
  if (value_ > kMax || value_ < -kMax) ThrowOverflow();
  return static_cast<__int128>(value_);
}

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

std::string WholeText(const TWholeEnd& value) {
  return WideText(value.Wide());
}

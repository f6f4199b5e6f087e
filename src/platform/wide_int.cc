/*
 * Turns a fraction of two wide integers into the nearest floating-point value or into decimal
 * text. Both ways divide magnitudes in 512 bits, use the remainder to round exactly, with ties
 * going to even, and take the sign from num alone. den must therefore be positive.
 */
#include "platform/wide_int.h"

#include <cmath>
#include <cstdint>

namespace {

// A 256-bit numerator times 2^65 or 10^18 fits with room to spare.
using TWork = boost::multiprecision::int512_t;

// GCC 12 takes the copy of the shorter limb array for a read past its end.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
TWork Widen(const TWideInt& value) {
  return TWork(value);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TWork Magnitude(const TWideInt& value) {
  return Widen(value < 0 ? TWideInt(-value) : value);
}

// The nearest value of a binary type with a mantissa of `bits` bits: the
// quotient taken to bits + 1 or bits + 2 bits, the rest folded into one
// rounding.
template <class F, int kBits>
F Nearest(const TWideInt& num, const TWideInt& den) {
  if (num == 0) return 0;
  const TWork a = Magnitude(num), b = Widen(den);
  // The shift makes the quotient one or two bits longer than the mantissa. For 1/3 and 53 bits it
  // is 54 - (0 - 1) = 55, and 2^55 / 3 has 54 bits, so extra is 1.
  const int shift = kBits + 1 - (static_cast<int>(msb(a)) - static_cast<int>(msb(b)));
  TWork q, r;
  if (shift >= 0) {
    divide_qr(TWork(a << shift), b, q, r);
  } else {
    divide_qr(a, TWork(b << -shift), q, r);
  }
  const int extra = static_cast<int>(msb(q)) + 1 - kBits;  // 1 or 2
  const TWork low = q & ((TWork(1) << extra) - 1), half = TWork(1) << (extra - 1);
  TWork mantissa = q >> extra;
  // A remainder lifts an apparent tie above the half; only an exact tie looks at whether the
  // mantissa is odd.
  if (low > half || (low == half && (r != 0 || (mantissa & 1) != 0))) ++mantissa;
  // Rounding up can carry a 64-bit mantissa to 2^64, too large for uint64_t, so it is converted as
  // its half and its lowest bit.
  const F value = std::ldexp(static_cast<F>(static_cast<uint64_t>(mantissa >> 1)), 1) +
                  static_cast<F>(static_cast<uint64_t>(mantissa & 1));
  const F scaled = std::ldexp(value, extra - shift);
  return num < 0 ? -scaled : scaled;
}

}  // namespace

long double NearestLongDouble(const TWideInt& num, const TWideInt& den) {
  return Nearest<long double, 64>(num, den);
}

double NearestDouble(const TWideInt& num, const TWideInt& den) {
  return Nearest<double, 53>(num, den);
}

std::string WideText(const TWideInt& value) {
  return value.str();
}

namespace {

std::string Decimal(const TWideInt& num, const TWideInt& den, int decimals, bool fixed) {
  // 10^19 is the largest power of ten that uint64_t holds, so decimals must not exceed 19.
  uint64_t scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  TWork q, r;
  const TWork d = Widen(den);
  divide_qr(TWork(Magnitude(num) * scale), d, q, r);
  // To two decimals, 1/8 gives 12 rest 4, a tie that stays at 0.12, while 3/8 gives 37 rest 4 and
  // goes up to 0.38.
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  // Tested after rounding, so -1/1000 to two decimals carries no minus sign.
  std::string text = q != 0 && num < 0 ? "-" : "";
  text += TWork(q / scale).str();
  auto digits = static_cast<uint64_t>(q % scale);
  int shown = decimals;
  if (!fixed) {
    // A zero fraction must leave here, since the loop below would never end on 0.
    if (digits == 0) return text;
    for (; digits % 10 == 0; digits /= 10) --shown;
  }
  if (shown == 0) return text;
  std::string part(static_cast<std::size_t>(shown), '0');
  // Filled from the right over zeros, which keeps leading ones: 1/20 to two decimals has digits 5
  // and gives "05".
  for (int k = shown; k > 0; --k, digits /= 10) part[k - 1] = static_cast<char>('0' + digits % 10);
  return text + "." + part;
}

}  // namespace

std::string RoundedDecimal(const TWideInt& num, const TWideInt& den, int decimals) {
  return Decimal(num, den, decimals, false);
}

std::string FixedDecimal(const TWideInt& num, const TWideInt& den, int decimals) {
  return Decimal(num, den, decimals, true);
}

// Signed integers of 256 bits for sums that 128 bits cannot hold, from
// Boost.Multiprecision (header-only): fixed width, so nothing is allocated,
// and checked, so an overflow throws instead of wrapping. With them, the
// quotients of two such integers as the nearest binary or decimal number,
// each rounded once from the exact value.
#ifndef STAFFPLAN_PLATFORM_WIDE_INT_H_
#define STAFFPLAN_PLATFORM_WIDE_INT_H_

#include <boost/multiprecision/cpp_int.hpp>
#include <string>

using TWideInt = boost::multiprecision::checked_int256_t;

// The nearest value to num / den (den > 0), an exact half to the even one.
long double NearestLongDouble(const TWideInt& num, const TWideInt& den);
double NearestDouble(const TWideInt& num, const TWideInt& den);

// Plain decimal digits, "-" before a negative value.
std::string WideText(const TWideInt& value);

// num / den (den > 0) to the given decimals (at most 18), rounded half to
// even, trailing zeros and a point without decimals dropped; "-" only
// before a value that does not round to 0.
std::string RoundedDecimal(const TWideInt& num, const TWideInt& den, int decimals);
// The same with every one of the decimals shown, "5.00".
std::string FixedDecimal(const TWideInt& num, const TWideInt& den, int decimals);

#endif  // STAFFPLAN_PLATFORM_WIDE_INT_H_

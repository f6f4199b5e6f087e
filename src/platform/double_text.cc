#include "platform/double_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/int_text.h"

// The digits come from the interval of reals that round to the value, as in
// R. Giulietti, "The Schubfach way to render doubles" (2020): the value's
// significand and both ends of the interval are scaled by a power of ten
// with one 126-bit product each, rounded to odd so that an exact product is
// told from an inexact one. Then at most four comparisons pick the shortest
// decimal in the interval, the closest to the value, the even one on a tie:
// the digits std::to_chars gives.

namespace {

constexpr int kSignificandBits = 52;
constexpr uint64_t kHidden = uint64_t{1} << kSignificandBits;
constexpr int kExponentBias = 1075;  // value = c 2^(biased - 1075) for normal values
constexpr int kLeastExponent = 1 - kExponentBias;
// The least normal value is about 2.2e-308, 2^-1022 = 2^52 2^-1074: its
// scale is 10^324.
constexpr int kMaxPower = 324;

// floor(e log10 2), floor(log10(3/4 2^e)) and floor(e log2 10), exact for
// the exponents of doubles; the shifts of negative values round down.
constexpr int FloorLog10Pow2(int e) {
  return static_cast<int>((int64_t{e} * 661971961083) >> 41);
}
constexpr int FloorLog10ThreeQuartersPow2(int e) {
  return static_cast<int>((int64_t{e} * 661971961083 - 274743187321) >> 41);
}
constexpr int FloorLog2Pow10(int e) {
  return static_cast<int>((int64_t{e} * 913124641741) >> 38);
}

// g[n] = floor(10^n 2^(125 - floor(n log2 10))) + 1, 126 bits: 10^n from
// its top bit on, a little too large. Worked out by the compiler from the
// exact powers of ten.
struct PowerTable {
  unsigned __int128 g[kMaxPower + 1];
};

constexpr PowerTable MakePowerTable() {
  PowerTable table{};
  uint32_t power[36] = {1};  // 10^n, the lowest 32 bits first
  int used = 1;
  for (int n = 1; n <= kMaxPower; ++n) {
    uint64_t carry = 0;
    for (int i = 0; i < used; ++i) {
      const uint64_t x = uint64_t{power[i]} * 10 + carry;
      power[i] = static_cast<uint32_t>(x);
      carry = x >> 32;
    }
    if (carry != 0) power[used++] = static_cast<uint32_t>(carry);
    const int bits = 32 * (used - 1) + std::bit_width(power[used - 1]);
    if (bits - 1 != FloorLog2Pow10(n)) throw "floor(n log2 10) is off";
    unsigned __int128 g = 0;
    for (int bit = bits - 1; bit >= std::max(bits - 126, 0); --bit) {
      g = (g << 1) | ((power[bit / 32] >> (bit % 32)) & 1);
    }
    if (bits < 126) g <<= 126 - bits;
    table.g[n] = g + 1;
  }
  return table;
}

constexpr PowerTable kPowers = MakePowerTable();

// About g cp / 2^127 rounded down, its lowest bit set when anything was cut
// off. g = g1 2^63 + g0; the lowest bits of the product are left out, which
// is where g's excess over the exact power lands: an exact scaled value
// stays even.
inline uint64_t RoundToOdd(unsigned __int128 g, uint64_t cp) {
  using U128 = unsigned __int128;
  constexpr uint64_t kLow63 = (uint64_t{1} << 63) - 1;
  const auto g1 = static_cast<uint64_t>(g >> 63);
  const uint64_t g0 = static_cast<uint64_t>(g) & kLow63;
  const auto x1 = static_cast<uint64_t>((U128{g0} * cp) >> 64);
  const U128 y = U128{g1} * cp;
  const uint64_t z = (static_cast<uint64_t>(y) >> 1) + x1;
  const uint64_t whole = static_cast<uint64_t>(y >> 64) + (z >> 63);
  return whole | (((z & kLow63) + kLow63) >> 63);
}

// digits 10^exponent.
struct Decimal {
  uint64_t digits;
  int exponent;
};

// The shortest decimal that rounds to c 2^q, for a normal c (with its hidden
// bit) and q < 0. Both ends and the value are scaled to 4 v 10^-k, so that
// a candidate d 10^k is compared as 4d.
Decimal ShortestDecimal(uint64_t c, int q) {
  const uint64_t open = c & 1;  // an odd significand leaves out the ends
  const uint64_t cb = c << 2;
  const uint64_t cbr = cb + 2;
  uint64_t cbl = cb - 2;
  int k = FloorLog10Pow2(q);
  if (c == kHidden && q != kLeastExponent) {
    // At a power of two the next lower value is half as far away.
    cbl = cb - 1;
    k = FloorLog10ThreeQuartersPow2(q);
  }
  const int h = q + FloorLog2Pow10(-k) + 2;
  const unsigned __int128 g = kPowers.g[-k];
  const uint64_t vb = RoundToOdd(g, cb << h);
  const uint64_t vbl = RoundToOdd(g, cbl << h) + open;
  const uint64_t vbr = RoundToOdd(g, cbr << h) - open;
  const uint64_t s = vb >> 2;
  if (s >= 100) {
    // One digit fewer: at most one of its two neighbours is in the interval.
    const uint64_t sp10 = s / 10 * 10;
    const uint64_t tp10 = sp10 + 10;
    const bool lower_in = vbl <= sp10 << 2;
    const bool upper_in = tp10 << 2 <= vbr;
    if (lower_in != upper_in) return {lower_in ? sp10 : tp10, k};
  }
  const uint64_t t = s + 1;
  const bool lower_in = vbl <= s << 2;
  const bool upper_in = t << 2 <= vbr;
  if (lower_in != upper_in) return {lower_in ? s : t, k};
  // Both are in: the closer, the even one when the value is halfway.
  const uint64_t middle = (s + t) << 1;
  return {vb < middle || (vb == middle && (s & 1) == 0) ? s : t, k};
}

// The digits with the point placed, for exponent < 0 once trailing zeros go.
// Copies of a fixed size, a few bytes too many, cost less than a call that
// copies the exact number.
char* WritePlain(Decimal d, char* out) {
  if (d.digits % 100000000 == 0) {
    d.digits /= 100000000;
    d.exponent += 8;
  }
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  constexpr int kCopy = 20;  // more than the 17 digits a double needs
  char digits[2 * kCopy] = {};
  const int n = static_cast<int>(FormatInt(static_cast<int64_t>(d.digits), digits) - digits);
  const int point = n + d.exponent;  // digits before the point
  if (point > 0) {
    std::memcpy(out, digits, kCopy);
    out[point] = '.';
    std::memcpy(out + point + 1, digits + point, kCopy);
    return out + n + 1;
  }
  const int zeros = -point;
  out[0] = '0';
  out[1] = '.';
  // The leading zeros eight at a time: shares have a few, tiny values many.
  for (int written = 0; written < zeros; written += 8) {
    std::memcpy(out + 2 + written, "00000000", 8);
  }
  std::memcpy(out + 2 + zeros, digits, kCopy);
  return out + 2 + zeros + n;
}

}  // namespace

char* double_text_detail::FormatOther(double value, char* out) {
  const auto bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>(bits >> kSignificandBits) & 0x7FF;
  const uint64_t c = kHidden | (bits & (kHidden - 1));
  const int q = biased - kExponentBias;
  if ((bits << 1) == 0) {  // zeros, many in a summary
    if (negative) *out++ = '-';
    *out = '0';
    return out + 1;
  }
  // The fractional normal values: below 1 nothing is whole; between 1 and
  // 2^53 the bits below the point tell. Whole values below 2^53 are written
  // in line before this is called, and the library takes any that come.
  if (biased != 0 &&
      (q <= -kSignificandBits - 1 || (q < 0 && (c & ((uint64_t{1} << -q) - 1)) != 0))) {
    if (negative) *out++ = '-';
    return WritePlain(ShortestDecimal(c, q), out);
  }
  return std::to_chars(out, out + kMaxDoubleTextSize, value, std::chars_format::fixed).ptr;
}

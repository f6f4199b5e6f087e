// Signed 64-bit arithmetic that ends the run instead of wrapping.
#ifndef STAFFPLAN_PLATFORM_CHECKED_H_
#define STAFFPLAN_PLATFORM_CHECKED_H_

#include <cstdint>

#include "platform/failure.h"

[[noreturn]] void ThrowOverflow();

inline int64_t CheckedAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowOverflow();
  return r;
}

inline int64_t CheckedSub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) ThrowOverflow();
  return r;
}

inline int64_t CheckedMul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowOverflow();
  return r;
}

// Unsigned sizes: the storage needs of very wide scenarios.
[[noreturn]] void ThrowOutOfMemory();

inline uint64_t SizeMul(uint64_t a, uint64_t b) {
  uint64_t r;
  if (__builtin_mul_overflow(a, b, &r)) ThrowOutOfMemory();
  return r;
}

inline uint64_t SizeAdd(uint64_t a, uint64_t b) {
  uint64_t r;
  if (__builtin_add_overflow(a, b, &r)) ThrowOutOfMemory();
  return r;
}

// The exact quotient num / den (den > 0) taken to the nearest integer, an
// exact half to the even neighbour: 5/2 gives 2, 7/2 gives 4, -5/2 gives -2.
constexpr int64_t DivRoundHalfEven(int64_t num, int64_t den) {
  int64_t q = num / den;
  int64_t r = num % den;
  if (r < 0) {  // make it floor division, 0 <= r < den
    q -= 1;
    r += den;
  }
  const int64_t rest = den - r;  // distance to the upper neighbour
  if (r > rest || (r == rest && (q & 1) != 0)) q += 1;
  return q;
}

#endif  // STAFFPLAN_PLATFORM_CHECKED_H_

// Uniform random draws. The simulation takes any RandomSource, so tests can
// count or script the draws; the program uses one Xoshiro256 seeded from the
// clock. A source can be copied with its state, so that a run's days can be
// drawn again, the same ones in the same order, instead of being stored.
#ifndef STAFFPLAN_PLATFORM_RANDOM_H_
#define STAFFPLAN_PLATFORM_RANDOM_H_

#include <cstdint>
#include <memory>

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // An integer uniformly distributed over 0..bound-1; bound >= 1.
  virtual uint64_t Below(uint64_t bound) = 0;
  // A source in the same state: it answers with the same draws from here on.
  virtual std::unique_ptr<RandomSource> Clone() const = 0;
};

// xoshiro256**: 256 bits of state, fast, and of good statistical quality.
// A plain value: copying it saves its state. Final, so that draws through a
// Xoshiro256 itself are direct calls.
class Xoshiro256 final : public RandomSource {
 public:
  explicit Xoshiro256(uint64_t seed);
  uint64_t Next();
  uint64_t Below(uint64_t bound) override;
  std::unique_ptr<RandomSource> Clone() const override;

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

// Inline: a long run makes billions of draws.
inline uint64_t Xoshiro256::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// Lemire's multiply-and-reject: unbiased for every bound, one multiplication
// in the common case.
inline uint64_t Xoshiro256::Below(uint64_t bound) {
  unsigned __int128 m = static_cast<unsigned __int128>(Next()) * bound;
  auto low = static_cast<uint64_t>(m);
  if (low < bound) {
    const uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      m = static_cast<unsigned __int128>(Next()) * bound;
      low = static_cast<uint64_t>(m);
    }
  }
  return static_cast<uint64_t>(m >> 64);
}

// A seed that differs from run to run: the high-resolution clock mixed with
// the system's random device where it answers.
uint64_t ClockSeed();

#endif  // STAFFPLAN_PLATFORM_RANDOM_H_

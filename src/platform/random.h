// Uniform random draws. The simulation takes any RandomSource, so tests can
// count or script the draws; the program uses one Xoshiro256 seeded from the
// clock.
#ifndef STAFFPLAN_PLATFORM_RANDOM_H_
#define STAFFPLAN_PLATFORM_RANDOM_H_

#include <cstdint>

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // An integer uniformly distributed over 0..bound-1; bound >= 1.
  virtual uint64_t Below(uint64_t bound) = 0;
};

// xoshiro256**: 256 bits of state, fast, and of good statistical quality.
class Xoshiro256 : public RandomSource {
 public:
  explicit Xoshiro256(uint64_t seed);
  uint64_t Next();
  uint64_t Below(uint64_t bound) override;

 private:
  uint64_t s_[4];
};

// A seed that differs from run to run: the high-resolution clock mixed with
// the system's random device where it answers.
uint64_t ClockSeed();

#endif  // STAFFPLAN_PLATFORM_RANDOM_H_

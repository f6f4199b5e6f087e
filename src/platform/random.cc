/*
 * Expands one 64-bit seed into the generator's four state words and gathers a run-dependent seed
 * for it.
 */
#include "platform/random.h"

#include <chrono>
#include <random>

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

}  // namespace

Xoshiro256::Xoshiro256(uint64_t seed) {
  // SplitMix64 moves seed on at each call and maps distinct values to distinct words, so the state
  // is never all zero, where xoshiro would stick.
  for (uint64_t& word : s_) word = SplitMix64(seed);
}

std::unique_ptr<RandomSource> Xoshiro256::Clone() const {
  return std::make_unique<Xoshiro256>(*this);
}

uint64_t ClockSeed() {
  uint64_t seed =
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  try {
    std::random_device device;
    seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
    // no random device: the clock alone still differs from run to run
  }
  return seed;
}

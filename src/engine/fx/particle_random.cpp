/*
 * Turns one seed into two words of state and steps them to give a repeatable stream of 64-bit
 * numbers.
 */
#include "engine/fx/particle_random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void ParticleRandom::Seed(uint64_t seed) {
  s0_ = SplitMix(seed);
  s1_ = SplitMix(seed);
  // From an all-zero state Next would return zero forever.
  if (s0_ == 0 && s1_ == 0) s1_ = 1;
}

uint64_t ParticleRandom::Next() {
  uint64_t x = s0_;
  const uint64_t y = s1_;
  s0_ = y;
  x ^= x << 23;
  s1_ = x ^ y ^ (x >> 17) ^ (y >> 26);
  return s1_ + y;
}

}  // namespace engine

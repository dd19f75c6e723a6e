#pragma once
// The particles' own random generator (xorshift128+ seeded through splitmix64). Effects never
// draw from the game's engine::Random, so the game's draws, and the headless trace, are the same
// whether effects play or not.
#include <cstdint>

namespace engine {

class ParticleRandom {
 public:
  explicit ParticleRandom(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // Uniform over [0, 1).
  float Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  // Uniform over [min, max).
  float Range(float min, float max) { return min + (max - min) * Value(); }

 private:
  uint64_t s0_ = 0, s1_ = 0;
};

}  // namespace engine

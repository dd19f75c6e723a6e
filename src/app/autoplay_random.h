#pragma once
// The bot's own generator: its pauses and choices never draw from the game's generator, so the
// game draws the same numbers whether a person or the bot plays, and one seed plays one session.
#include <cstdint>

class AutoplayRandom {
 public:
  // Mixed so that the bot's sequence differs from the game's for the same seed.
  explicit AutoplayRandom(uint32_t seed) : state_(uint64_t{seed} ^ 0xA5F1'52D3'9C07'E6B1ULL) {}

  // Uniform over [min, max): the upper bound is excluded; min when max <= min.
  int Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
  }
  // Uniform over [min, max].
  float Range(float min, float max) { return min + (max - min) * Unit(); }
  // True with probability `p` (0..1).
  bool Chance(float p) { return Unit() < p; }

 private:
  // splitmix64: small, fast and the same on every platform.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E37'79B9'7F4A'7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
    return z ^ (z >> 31);
  }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }

  uint64_t state_;
};

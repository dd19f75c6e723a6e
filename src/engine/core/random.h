#pragma once
// The generator behind every draw of the game. Each World has one (World::random()), seeded at
// start-up (from the clock in a window, from --seed in headless runs) so a seed always gives the
// same game.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  void InitState(uint32_t seed) { generator_.seed(seed); }
  // Uniform over [min, max): the upper bound is excluded. Returns min when max <= min.
  int Range(int min, int max);
  // Uniform over [min, max], both ends included.
  float Range(float min, float max);
  // Uniform over [0, 1].
  float Value();
  uint32_t NextUInt() { return static_cast<uint32_t>(generator_()); }

 private:
  // Mersenne Twister output is fixed by the standard, so runs repeat on every platform; the
  // conversions are ours for the same reason (the standard distributions are not portable).
  std::mt19937 generator_{0};
};

}  // namespace engine

#pragma once
// The one global random generator behind every draw of the game. Seeded at start-up (from the
// clock in a window, from --seed in headless runs) so a seed always gives the same game.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Uniform over [min, max): the upper bound is excluded. Returns min when max <= min.
  static int Range(int min, int max);
  // Uniform over [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform over [0, 1].
  static float Value();
  static uint32_t NextUInt();
};

}  // namespace engine

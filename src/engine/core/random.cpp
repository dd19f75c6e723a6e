/*
 * Turns the generator's 32-bit outputs into ranged integers and floats.
 */
#include "engine/core/random.h"

namespace engine {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Scaling by the span and keeping the top half stays below the span: with span 10, a draw of
  // 0x80000000 gives 5.
  const uint64_t draw = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(draw));
}

float Random::Value() {
  constexpr float kScale = 1.0f / 16777215.0f;  // 2^24 - 1: both 0 and 1 reachable
  return static_cast<float>(NextUInt() >> 8) * kScale;
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace engine

#pragma once
// Range arithmetic (the NPC speed rule maps distances to rates with it).

class Utility {
 public:
  // Where `value` lies between `min` and `max` (0 at min, 1 at max); not clamped.
  static float CalcRate(float value, float min, float max) { return (value - min) / (max - min); }
  // The value at `rate` between `min` and `max`; not clamped.
  static float RateToValue(float rate, float min, float max) { return (max - min) * rate + min; }
};

#pragma once
#include "engine/core/math.h"

class Vector2Extensions {
 public:
  // The z part of the 3D cross product: positive when b lies counter-clockwise of a.
  static float Cross(const engine::Vec2& a, const engine::Vec2& b) { return a.x * b.y - a.y * b.x; }
};

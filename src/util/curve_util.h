#pragma once
// A cubic Bezier curve through control points p1 to p4.
#include "engine/core/math.h"

class CurveUtil {
 public:
  // The point at `t`, clamped to 0..1 (p1 at 0, p4 at 1).
  static engine::Vec3 GetCubicCurvePoint(const engine::Vec3& p1, const engine::Vec3& p2,
                                         const engine::Vec3& p3, const engine::Vec3& p4, float t);
};

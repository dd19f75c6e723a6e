/*
 * Evaluates a cubic Bezier curve as a weighted sum of its points; at t = 0.5 the weights are 1/8,
 * 3/8, 3/8 and 1/8.
 */
#include "util/curve_util.h"

#include <algorithm>

engine::Vec3 CurveUtil::GetCubicCurvePoint(const engine::Vec3& p1, const engine::Vec3& p2,
                                           const engine::Vec3& p3, const engine::Vec3& p4,
                                           float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float s = 1.0f - t;
  return s * s * s * p1 + 3.0f * s * s * t * p2 + 3.0f * s * t * t * p3 + t * t * t * p4;
}

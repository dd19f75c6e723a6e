/*
 * Small helpers over GLM for vectors, colours and rotations. The Euler functions share one
 * convention, R = Ry * Rx * Rz, so changing the order in one breaks the other.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Vec2 Normalize(const Vec2& v) {
  const float len = glm::length(v);
  // Below this length the division would blow up or give NaN, so the result is exactly zero.
  return len > 1e-12f ? v / len : Vec2(0);
}

Vec3 Normalize(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-12f ? v / len : Vec3(0);
}

bool Approximately(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < kVectorEpsilon;
}
bool Approximately(const Vec2& a, const Vec2& b) {
  return glm::length(a - b) < kVectorEpsilon;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

ColorRGBA Lerp(const ColorRGBA& a, const ColorRGBA& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Quat EulerDegrees(float x, float y, float z) {
  const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
  // z applied first, then x, then y: about world axes.
  return qy * qx * qz;
}

Quat EulerDegrees(const Vec3& euler) {
  return EulerDegrees(euler.x, euler.y, euler.z);
}

Vec3 ToEulerDegrees(const Quat& q) {
  // Inverse of R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  // With this order m[2][1] is -sin x. The clamp keeps rounding from pushing asin out of its
  // domain.
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees y and z turn about the same axis, so only their combination is known. z
    // is set to 0 and y takes it all: (90, 30, 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float rad) {
    float d = glm::degrees(rad);
    d = std::fmod(d, 360.0f);
    // asin and atan2 also give negative angles: -90 becomes 270.
    return d < 0 ? d + 360.0f : d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = Normalize(forward);
  // The exact comparison works because Normalize returns a true zero.
  if (f == Vec3(0)) return Quat(1, 0, 0, 0);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);  // looking straight up or down
  r = Normalize(r);
  const Vec3 u = glm::cross(f, r);
  // The columns are where X, Y and Z end up; they must be perpendicular unit vectors for
  // quat_cast.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine

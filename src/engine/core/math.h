#pragma once
// The game's vector, rotation and colour types, on GLM. World convention: Y is up, a yaw of -90
// degrees faces -X (forward on every course).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct ColorRGBA {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const ColorRGBA&) const = default;
};

// Two vectors count as equal when their difference is shorter than this.
inline constexpr float kVectorEpsilon = 0.00001f;

// Unit vector, or zero for a zero vector (never NaN).
Vec2 Normalize(const Vec2& v);
Vec3 Normalize(const Vec3& v);
bool Approximately(const Vec3& a, const Vec3& b);
bool Approximately(const Vec2& a, const Vec2& b);
// Linear interpolation with the factor clamped to 0..1.
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Lerp(float a, float b, float t);
ColorRGBA Lerp(const ColorRGBA& a, const ColorRGBA& b, float t);

// Rotation from Euler angles in degrees: about z first, then x, then y (world axes).
Quat EulerDegrees(float x, float y, float z);
Quat EulerDegrees(const Vec3& euler);
// Euler angles in degrees (0..360) of a rotation, the inverse of EulerDegrees.
Vec3 ToEulerDegrees(const Quat& q);
// Rotation of `degrees` about the up axis.
Quat Yaw(float degrees);
// Turns +Z onto `forward` with world up as up; identity for a zero vector.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};

}  // namespace engine

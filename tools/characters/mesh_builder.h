#pragma once
// Low-poly shapes for the character tool: ellipsoids, tapered limbs, boxes and cones, flat
// shaded (every triangle has its own corners), each corner bound to one bone with full weight.
// Triangles wind counter-clockwise seen from outside.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace characters {

struct V3 {
  float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline V3 Mul(V3 a, V3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(V3 a) {
  return std::sqrt(Dot(a, a));
}
inline V3 Unit(V3 a) {
  const float l = Length(a);
  return l > 0 ? a * (1 / l) : V3{0, 1, 0};
}

// Euler degrees applied z, then x, then y (the game's convention).
V3 Rotate(V3 v, V3 eulerDegrees);

// One material's triangles.
struct Primitive {
  int material = 0;
  std::vector<V3> positions, normals;
  std::vector<uint16_t> joints;  // one bone per corner
};

class MeshBuilder {
 public:
  // Shapes go to the primitive of `material`, bound to `joint`.
  void Use(int material, int joint) {
    material_ = material;
    joint_ = joint;
  }
  void Ellipsoid(V3 center, V3 radii, V3 rotation = {}, int sides = 10, int rings = 7);
  // Half an ellipsoid (y >= 0 in its own frame), open at the rim.
  void Dome(V3 center, V3 radii, V3 rotation = {}, int sides = 10, int rings = 4);
  // A tapered tube from `a` (radius ra) to `b` (radius rb), capped.
  void Limb(V3 a, V3 b, float ra, float rb, int sides = 8);
  void Box(V3 center, V3 size, V3 rotation = {});
  // A cone from a base disc at `base` to `tip`.
  void Cone(V3 base, V3 tip, float radius, int sides = 8);
  void Triangle(V3 a, V3 b, V3 c);

  const std::vector<Primitive>& primitives() const { return primitives_; }

 private:
  Primitive& Current();
  void Quad(V3 a, V3 b, V3 c, V3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  std::vector<Primitive> primitives_;
  int material_ = 0;
  int joint_ = 0;
};

}  // namespace characters

/*
 * Turns simple solids into flat-shaded triangles grouped by material. Each shape works out its
 * corners, turning them with Rotate or building them round an axis from Basis, and passes them to
 * Triangle, directly or through Quad. Triangle appends them to the primitive of the current
 * material. Use sets the material and joint for the shapes that follow, so it has to be called
 * before them.
 */
#include "mesh_builder.h"

namespace characters {
namespace {

constexpr float kPi = 3.14159265358979f;

V3 AboutX(V3 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
V3 AboutY(V3 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
V3 AboutZ(V3 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Any two unit vectors perpendicular to `axis` and to each other.
void Basis(V3 axis, V3& u, V3& w) {
  // The helper must not lie close to the axis, or the cross product shrinks towards zero and u
  // loses its direction; an upright axis (0, 1, 0) therefore takes X. With a unit axis, u, w and
  // axis are right-handed, which the winding in Limb and Cone relies on.
  const V3 helper = std::fabs(axis.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
  u = Unit(Cross(helper, axis));
  w = Cross(axis, u);
}

}  // namespace

V3 Rotate(V3 v, V3 e) {
  const float k = kPi / 180;
  // The order matters: (0, 1, 0) with angles (90, 90, 0) goes to (0, 0, 1) about x and then to (1,
  // 0, 0) about y, while y before x would end at (0, 0, 1).
  return AboutY(AboutX(AboutZ(v, e.z * k), e.x * k), e.y * k);
}

Primitive& MeshBuilder::Current() {
  for (Primitive& p : primitives_) {
    if (p.material == material_) return p;
  }
  primitives_.push_back({});
  primitives_.back().material = material_;
  return primitives_.back();
}

void MeshBuilder::Triangle(V3 a, V3 b, V3 c) {
  const V3 n = Cross(b - a, c - a);
  // The length is twice the triangle's area. Testing it before Current means a material whose
  // triangles are all dropped gets no primitive.
  if (Length(n) < 1e-9f) return;  // degenerate corners at a pole
  Primitive& p = Current();
  for (V3 v : {a, b, c}) {
    p.positions.push_back(v);
    p.normals.push_back(Unit(n));
    p.joints.push_back(static_cast<uint16_t>(joint_));
  }
}

void MeshBuilder::Ellipsoid(V3 center, V3 radii, V3 rotation, int sides, int rings) {
  auto at = [&](int ring, int side) {
    const float theta = kPi * ring / rings;  // from the top
    const float phi = 2 * kPi * side / sides;
    const V3 unit{std::sin(theta) * std::sin(phi), std::cos(theta),
                  std::sin(theta) * std::cos(phi)};
    return center + Rotate(Mul(unit, radii), rotation);
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      // At r = 0 the first and last corners are both the pole, so the quad's second triangle has
      // no area and Triangle drops it.
      Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
    }
  }
}

void MeshBuilder::Dome(V3 center, V3 radii, V3 rotation, int sides, int rings) {
  auto at = [&](int ring, int side) {
    const float theta = 0.5f * kPi * ring / rings;
    const float phi = 2 * kPi * side / sides;
    const V3 unit{std::sin(theta) * std::sin(phi), std::cos(theta),
                  std::sin(theta) * std::cos(phi)};
    return center + Rotate(Mul(unit, radii), rotation);
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
    }
  }
}

void MeshBuilder::Limb(V3 a, V3 b, float ra, float rb, int sides) {
  const V3 axis = Unit(b - a);
  V3 u, w;
  Basis(axis, u, w);
  auto ring = [&](V3 c, float r, int s) {
    const float phi = 2 * kPi * s / sides;
    return c + u * (r * std::cos(phi)) + w * (r * std::sin(phi));
  };
  for (int s = 0; s < sides; ++s) {
    const V3 a0 = ring(a, ra, s), a1 = ring(a, ra, s + 1);
    const V3 b0 = ring(b, rb, s), b1 = ring(b, rb, s + 1);
    // The ring runs from u towards w, counter-clockwise about the axis, so this order faces
    // outwards; the cap at a lists its rim backwards to face away from b.
    Quad(a0, a1, b1, b0);
    Triangle(a, a1, a0);
    Triangle(b, b0, b1);
  }
}

void MeshBuilder::Box(V3 center, V3 size, V3 rotation) {
  const V3 h = size * 0.5f;
  auto p = [&](float x, float y, float z) {
    return center + Rotate(V3{x * h.x, y * h.y, z * h.z}, rotation);
  };
  Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // +z
  Quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1));  // -z
  Quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1));      // +x
  Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // -x
  Quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1));      // +y
  Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // -y
}

void MeshBuilder::Cone(V3 base, V3 tip, float radius, int sides) {
  const V3 axis = Unit(tip - base);
  V3 u, w;
  Basis(axis, u, w);
  auto rim = [&](int s) {
    const float phi = 2 * kPi * s / sides;
    return base + u * (radius * std::cos(phi)) + w * (radius * std::sin(phi));
  };
  for (int s = 0; s < sides; ++s) {
    Triangle(rim(s), rim(s + 1), tip);
    // The rim is reversed here so that the disc faces away from the tip.
    Triangle(base, rim(s + 1), rim(s));
  }
}

}  // namespace characters

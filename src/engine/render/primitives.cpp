/*
 * Builds simple shapes as indexed triangle meshes and keeps one mesh per shape and sizes in the
 * World's assets. MakePrimitive looks the parameters up and on a miss calls Build, which lets a
 * Builder append vertices and indices to a new mesh, then adds the sub-mesh and computes the
 * bounds. Flat sides are grids and round sides are stacks of rings joined by quads. Triangles are
 * wound counter-clockwise seen from the front, and culling relies on that.
 */
#include "engine/render/primitives.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/asset_caches.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
 public:
  explicit Builder(Mesh& mesh) : mesh_(mesh) {}
  // Positions, normals and uvs grow together, so the returned index addresses all three. It counts
  // from the mesh's start, not from the current face or ring.
  uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // a b c d counter-clockwise seen from the front.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A grid on the face spanned by `u` and `v` around `centre`, facing u x v.
  void Face(const Vec3& centre, const Vec3& u, const Vec3& v, int cells) {
    const Vec3 n = Normalize(glm::cross(u, v));
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (int j = 0; j <= cells; ++j) {
      for (int i = 0; i <= cells; ++i) {
        const float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
        // u and v are whole edges, so the offsets run from minus half to plus half of each. The
        // texture's t is flipped: the corner at s 0, t 1 gets uv (0, 0).
        Vertex(centre + (s - 0.5f) * u + (t - 0.5f) * v, n, {s, 1 - t});
      }
    }
    const uint32_t row = static_cast<uint32_t>(cells + 1);
    for (int j = 0; j < cells; ++j) {
      for (int i = 0; i < cells; ++i) {
        // Vertices lie row by row, cells + 1 to a row. With 8 cells a row is 9, so the cell at i
        // 2, j 1 has the corners base + 11, 12, 21 and 20.
        const uint32_t a = base + j * row + i;
        Quad(a, a + 1, a + row + 1, a + row);
      }
    }
  }
  // A ring of vertices at height y with radius r; normals from `normalY` and the ring direction.
  uint32_t Ring(float y, float r, float normalY, float v, int segments, float normalScale = 1) {
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    // One vertex more than segments: the last repeats the first's place but has u 1, so the
    // closing quad does not run the texture backwards to 0.
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * i / segments;
      const Vec3 dir(std::sin(a), 0, std::cos(a));
      Vertex(Vec3(dir.x * r, y, dir.z * r), Normalize(dir * normalScale + Vec3(0, normalY, 0)),
             {static_cast<float>(i) / segments, v});
    }
    return base;
  }
  // Both rings need the same `segments`, and the lower one comes first; swapped, the quads would
  // face inwards.
  void JoinRings(uint32_t lower, uint32_t upper, int segments) {
    for (int i = 0; i < segments; ++i) Quad(lower + i, lower + i + 1, upper + i + 1, upper + i);
  }
  // A flat disc at height y facing up (or down).
  void Cap(float y, float r, bool up, int segments) {
    const Vec3 n(0, up ? 1.f : -1.f, 0);
    // The disc has its own rim vertices, since the wall's normals point sideways and sharing them
    // would shade the edge as if it were rounded.
    const uint32_t centre = Vertex(Vec3(0, y, 0), n, {0.5f, 0.5f});
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * i / segments;
      Vertex(Vec3(std::sin(a) * r, y, std::cos(a) * r), n,
             {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
      // The angle runs from +Z towards +X, which is counter-clockwise seen from above; a disc
      // facing down needs the order swapped.
      if (up) {
        Triangle(centre, base + i, base + i + 1);
      } else {
        Triangle(centre, base + i + 1, base + i);
      }
    }
  }

 private:
  Mesh& mesh_;
};

// A multiple of 4, so that BuildRoundBody meets the equator exactly: 20 gives 10 steps of
// latitude, and step 5 is 0 degrees.
constexpr int kSegments = 20;

// For each side u x v points outwards. Sides share no vertices, which keeps the edges sharp: 24
// vertices and 36 indices.
void BuildBox(Builder& b, const Vec3& s) {
  const Vec3 x(s.x, 0, 0), y(0, s.y, 0), z(0, 0, s.z);
  b.Face(x * 0.5f, -z, y, 1);
  b.Face(-x * 0.5f, z, y, 1);
  b.Face(y * 0.5f, x, -z, 1);
  b.Face(-y * 0.5f, x, z, 1);
  b.Face(z * 0.5f, x, y, 1);
  b.Face(-z * 0.5f, -x, y, 1);
}

// Rings from the bottom pole to the top pole of a sphere of radius r split at the equator by a
// straight part of length `straight` (0: a sphere; > 0: a capsule).
void BuildRoundBody(Builder& b, float r, float straight) {
  const int rings = kSegments / 2;
  std::vector<uint32_t> ringStarts;
  for (int j = 0; j <= rings; ++j) {
    const float phi = -kPi / 2 + kPi * j / rings;  // -90 .. 90 degrees
    // The lower half moves down and the upper half up by half the straight part. With r 0.5 and
    // straight 1 the poles land at y -1 and 1.
    const float offset = straight * 0.5f * (phi < 0 ? -1.f : (phi > 0 ? 1.f : 0.f));
    if (j == rings / 2 && straight > 0) {
      // The equator twice: the bottom half ends and the top half begins there.
      ringStarts.push_back(b.Ring(-straight * 0.5f, r, 0, 0.5f, kSegments));
      // Both equator rings have v 0.5, so the texture's middle row stretches along the straight
      // part.
      ringStarts.push_back(b.Ring(straight * 0.5f, r, 0, 0.5f, kSegments));
      continue;
    }
    const float y = r * std::sin(phi) + offset;
    // At the poles the cosine can round to just below zero, and a negative radius would turn the
    // ring around.
    const float ringR = std::max(0.0f, r * std::cos(phi));
    ringStarts.push_back(b.Ring(y, ringR, std::sin(phi), 1 - static_cast<float>(j) / rings,
                                kSegments, std::cos(phi)));
  }
  // The starts run from bottom to top, as JoinRings needs: 11 rings for a sphere, 12 for a
  // capsule.
  for (size_t j = 0; j + 1 < ringStarts.size(); ++j)
    b.JoinRings(ringStarts[j], ringStarts[j + 1], kSegments);
}

void BuildCylinder(Builder& b, float r, float h) {
  const uint32_t lower = b.Ring(-h / 2, r, 0, 1, kSegments);
  const uint32_t upper = b.Ring(h / 2, r, 0, 0, kSegments);
  b.JoinRings(lower, upper, kSegments);
  b.Cap(h / 2, r, true, kSegments);
  b.Cap(-h / 2, r, false, kSegments);
}

std::shared_ptr<Mesh> Build(const PrimitiveParams& p) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = ToString(p.shape);
  Builder b(*mesh);
  switch (p.shape) {
    case PrimitiveShape::Box:
      BuildBox(b, p.size);
      break;
    case PrimitiveShape::Sphere:
      BuildRoundBody(b, p.radius, 0);
      break;
    case PrimitiveShape::Capsule:
      // The height includes both round ends: 2 - 2 * 0.5 leaves a straight part of 1. A height
      // below the diameter gives a plain sphere of that radius.
      BuildRoundBody(b, p.radius, std::max(0.0f, p.height - 2 * p.radius));
      break;
    case PrimitiveShape::Cylinder:
      BuildCylinder(b, p.radius, p.height);
      break;
    // Planes are large floors: a grid keeps the per-vertex light and fog smooth.
    case PrimitiveShape::Plane:
      b.Face(Vec3(0), Vec3(p.size.x, 0, 0), Vec3(0, 0, -p.size.z), 8);
      break;
    case PrimitiveShape::Quad:
      b.Face(Vec3(0), Vec3(-p.size.x, 0, 0), Vec3(0, p.size.y, 0), 1);
      break;
  }
  // The sub-mesh spans all indices, so it can only be added once the shape is complete.
  mesh->subMeshes.push_back({0, static_cast<uint32_t>(mesh->indices.size())});
  // The shadow pass culls faces of closed meshes only; an open sheet marked closed could lose its
  // shadow.
  mesh->closed = p.shape != PrimitiveShape::Plane && p.shape != PrimitiveShape::Quad;
  mesh->ComputeBounds();
  return mesh;
}

}  // namespace

// The match is exact and case-sensitive, on the same names ToString returns.
std::optional<PrimitiveShape> ParsePrimitiveShape(std::string_view name) {
  static const std::pair<const char*, PrimitiveShape> names[] = {
      {"box", PrimitiveShape::Box},         {"sphere", PrimitiveShape::Sphere},
      {"capsule", PrimitiveShape::Capsule}, {"cylinder", PrimitiveShape::Cylinder},
      {"plane", PrimitiveShape::Plane},     {"quad", PrimitiveShape::Quad}};
  for (const auto& [n, shape] : names) {
    if (name == n) return shape;
  }
  return std::nullopt;
}

const char* ToString(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box:
      return "box";
    case PrimitiveShape::Sphere:
      return "sphere";
    case PrimitiveShape::Capsule:
      return "capsule";
    case PrimitiveShape::Cylinder:
      return "cylinder";
    case PrimitiveShape::Plane:
      return "plane";
    case PrimitiveShape::Quad:
      return "quad";
  }
  return "box";
}

namespace {

// A World's primitive meshes (World::assets), by shape and sizes.
struct PrimitiveCache {
  using Key = std::tuple<int, float, float, float, float, float>;
  std::map<Key, std::shared_ptr<const Mesh>> meshes;
};

}  // namespace

std::shared_ptr<const Mesh> MakePrimitive(World& world, const PrimitiveParams& params) {
  auto& cache = AssetsOf(world).Get<PrimitiveCache>().meshes;
  // All sizes go into the key, even ones the shape ignores, and floats compare exactly: two
  // spheres that differ only in `size` are built separately.
  const PrimitiveCache::Key key{static_cast<int>(params.shape),
                                params.size.x,
                                params.size.y,
                                params.size.z,
                                params.radius,
                                params.height};
  // A miss inserts a null entry, which the next line fills through the reference.
  auto& slot = cache[key];
  if (!slot) slot = Build(params);
  return slot;
}

}  // namespace engine

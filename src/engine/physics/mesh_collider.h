#pragma once
// A static triangle mesh (course floors and walls). It cannot move with a rigid body; under one
// it is left out with an error line, unless it is a trigger.
//
// Template settings, besides those of every collider (all in the object's local space):
//   "vertices": [[x, y, z], ...], "indices": [i0, i1, i2, ...]   three indices per triangle,
//                                       counter-clockwise seen from the walkable side
//   "boxes": [{"center": [x, y, z], "size": [sx, sy, sz]}, ...]   shorthand: each box adds its
//                                       twelve outward triangles
// Both may be given; the boxes' triangles follow the listed ones.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // Triangles with an index outside `vertices` (and a trailing incomplete one) are dropped.
  void SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  void AddBox(const Vec3& center, const Vec3& size);

  void AppendWorldTriangles(std::vector<Vec3>& out) const override;
  void Configure(const nlohmann::json& settings) override;

 protected:
  ColliderShape BuildShape(const Vec3& scale) const override;
  bool CanMoveWithBody() const override { return false; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine

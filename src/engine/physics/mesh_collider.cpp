/*
 * Keeps a triangle list in the object's local space, filled from raw vertices and indices and from
 * boxes, and builds Bullet's static triangle mesh from it. SetTriangles replaces the list while
 * AddBox appends, so Configure calls them in that order. Both leave indices_ holding whole
 * triangles with valid vertex numbers, which BuildShape and AppendWorldTriangles use without
 * checking.
 */
#include "engine/physics/mesh_collider.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/json_fields.h"

namespace engine {

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_.clear();
  // A trailing partial triangle is dropped: with 7 indices, i takes 0 and 3 and stops at 6.
  // Writing i + 2 instead of size - 2 avoids unsigned wraparound on short lists.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Must test against vertices_, since the parameter has been moved from.
    if (indices[i] >= vertices_.size() || indices[i + 1] >= vertices_.size() ||
        indices[i + 2] >= vertices_.size()) {
      continue;
    }
    indices_.insert(indices_.end(), indices.begin() + i, indices.begin() + i + 3);
  }
  MarkShapeChanged();
}

void MeshCollider::AddBox(const Vec3& center, const Vec3& size) {
  std::vector<Vec3> corners;
  BoxCollider::AppendBoxTriangles(center, size, corners);
  for (const Vec3& corner : corners) {
    // The index is taken before the push, so it names the corner about to be added. Corners are
    // not shared: a box adds 36 vertices, numbered 8 to 43 if 8 were there already.
    indices_.push_back(static_cast<uint32_t>(vertices_.size()));
    vertices_.push_back(corner);
  }
  MarkShapeChanged();
}

void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& out) const {
  const Transform& t = gameObject().transform();
  // The center is added before the transform, so the object's rotation and scale apply to the
  // offset too.
  for (uint32_t index : indices_) out.push_back(t.TransformPoint(center() + vertices_[index]));
}

void MeshCollider::Configure(const nlohmann::json& settings) {
  const char* owner = "MeshCollider";
  Collider::Configure(settings);
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  if (auto it = settings.find("vertices"); it != settings.end()) {
    if (!it->is_array()) json_fields::Complain(owner, "vertices", "expected an array");
    for (const auto& v : it->is_array() ? *it : nlohmann::json::array()) {
      Vec3 p;
      if (!json_fields::ToVec3(v, p)) {
        json_fields::Complain(owner, "vertices", "expected [x, y, z] entries");
        // A placeholder keeps the numbering; leaving the entry out would shift every later vertex
        // under the indices.
        p = Vec3(0);
      }
      vertices.push_back(p);
    }
  }
  if (auto it = settings.find("indices"); it != settings.end()) {
    if (!it->is_array()) json_fields::Complain(owner, "indices", "expected an array");
    for (const auto& i : it->is_array() ? *it : nlohmann::json::array()) {
      if (i.is_number_unsigned()) {
        indices.push_back(i.get<uint32_t>());
      } else {
        json_fields::Complain(owner, "indices", "expected vertex numbers");
        indices.push_back(UINT32_MAX);  // drops its triangle
      }
    }
  }
  if (indices.size() % 3 != 0) json_fields::Complain(owner, "indices", "not a multiple of three");
  // Runs even when neither key is present, which clears earlier triangles, so configuring again
  // does not pile up boxes.
  SetTriangles(std::move(vertices), std::move(indices));
  if (auto it = settings.find("boxes"); it != settings.end()) {
    if (!it->is_array()) json_fields::Complain(owner, "boxes", "expected an array");
    for (const auto& box : it->is_array() ? *it : nlohmann::json::array()) {
      Vec3 center(0), size(1);
      if (!box.is_object() || !box.contains("size") || !json_fields::ToVec3(box["size"], size) ||
          (box.contains("center") && !json_fields::ToVec3(box["center"], center))) {
        json_fields::Complain(owner, "boxes",
                              "expected {\"center\": [x, y, z], \"size\": [x, y, z]}");
        continue;
      }
      AddBox(center, size);
    }
  }
}

ColliderShape MeshCollider::BuildShape(const Vec3& scale) const {
  ColliderShape shape;
  if (indices_.empty()) {
    // There is nothing to build a tree over, yet the caller still gets a shape, one that collides
    // with nothing.
    shape.shape = std::make_unique<btEmptyShape>();
    return shape;
  }
  shape.mesh = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i < indices_.size(); i += 3) {
    // Scale is baked into the vertices. The center is not added, because the shape is built around
    // it.
    shape.mesh->addTriangle(ToBt(vertices_[indices_[i]] * scale),
                            ToBt(vertices_[indices_[i + 1]] * scale),
                            ToBt(vertices_[indices_[i + 2]] * scale), false);
  }
  // The shape keeps a raw pointer to the mesh, so both must be handed over together in the
  // ColliderShape.
  shape.shape = std::make_unique<btBvhTriangleMeshShape>(shape.mesh.get(), true);
  return shape;
}

}  // namespace engine

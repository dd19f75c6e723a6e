/*
 * Reads triangles and boxes from settings into one indexed list and builds a Bullet triangle mesh
 * from it. SetTriangles replaces the geometry and AddBox appends to it. Triangles with
 * out-of-range indices are dropped on entry, so later code indexes vertices_ without checks.
 */
#include "engine/physics/mesh_collider.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_bridge.h"

namespace engine {
namespace {

// Each list is read whole or not at all: a floor with holes is worse than none, which says so.
bool ParseVertices(const nlohmann::json& value, std::vector<Vec3>& out) {
  if (!value.is_array()) return false;
  out.assign(value.size(), Vec3(0));
  for (size_t i = 0; i < value.size(); ++i) {
    if (!SettingsReader::Parse(value[i], out[i])) return false;
  }
  return true;
}

bool ParseIndices(const nlohmann::json& value, std::vector<uint32_t>& out) {
  if (!value.is_array() || value.size() % 3 != 0) return false;
  out.clear();
  for (const auto& index : value) {
    // Rejects negatives and fractions, and values past 32 bits, which would wrap: 4294967296 would
    // become 0.
    if (!index.is_number_unsigned() || index.get<uint64_t>() > UINT32_MAX) return false;
    out.push_back(index.get<uint32_t>());
  }
  return true;
}

bool ParseBoxes(const nlohmann::json& value, std::vector<std::pair<Vec3, Vec3>>& out) {
  if (!value.is_array()) return false;
  out.clear();
  for (const auto& box : value) {
    Vec3 center(0), size(1);
    // On a non-object find returns end(), so these lookups may come before the is_object test. A
    // box needs a size; its center defaults to the origin.
    const auto sizeAt = box.find("size"), centerAt = box.find("center");
    if (!box.is_object() || sizeAt == box.end() || !SettingsReader::Parse(*sizeAt, size) ||
        (centerAt != box.end() && !SettingsReader::Parse(*centerAt, center))) {
      return false;
    }
    out.emplace_back(center, size);
  }
  return true;
}

}  // namespace

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_.clear();
  // Stops before an incomplete last triangle: with 7 indices it reads triangles at 0 and 3 and
  // ignores the seventh index.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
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
    // Taken before the push, so it names the corner about to be added: after 8 vertices the first
    // corner gets index 8.
    indices_.push_back(static_cast<uint32_t>(vertices_.size()));
    vertices_.push_back(corner);
  }
  MarkShapeChanged();
}

void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& out) const {
  const Transform& t = gameObject().transform();
  for (uint32_t index : indices_) out.push_back(t.TransformPoint(center() + vertices_[index]));
}

void MeshCollider::Configure(const nlohmann::json& settings) {
  Collider::Configure(settings);
  const SettingsReader read(settings);
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  read.Read("vertices", vertices, ParseVertices, "a list of [x, y, z]");
  read.Read("indices", indices, ParseIndices, "a list of vertex numbers, three per triangle");
  // Must precede the boxes, since it replaces the whole geometry and would wipe them.
  SetTriangles(std::move(vertices), std::move(indices));
  std::vector<std::pair<Vec3, Vec3>> boxes;
  read.Read("boxes", boxes, ParseBoxes, "a list of {\"center\": [x, y, z], \"size\": [x, y, z]}");
  for (const auto& [center, size] : boxes) AddBox(center, size);
}

ColliderShape MeshCollider::BuildShape(const Vec3& scale) const {
  ColliderShape shape;
  // With no triangles there is nothing to build a tree from; btEmptyShape touches nothing and
  // still gives the binding code a shape to use.
  if (indices_.empty()) {
    shape.shape = std::make_unique<btEmptyShape>();
    return shape;
  }
  // Uses 32-bit indices: each triangle adds three vertices of its own, so 16 bits would run out
  // after 21845 triangles.
  shape.mesh = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i < indices_.size(); i += 3) {
    // The center is not added here, because the Bullet object's world transform already carries
    // it.
    shape.mesh->addTriangle(ToBt(vertices_[indices_[i]] * scale),
                            ToBt(vertices_[indices_[i + 1]] * scale),
                            ToBt(vertices_[indices_[i + 2]] * scale), false);
  }
  shape.shape = std::make_unique<btBvhTriangleMeshShape>(shape.mesh.get(), true);
  return shape;
}

}  // namespace engine

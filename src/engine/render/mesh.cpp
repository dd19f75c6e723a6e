/*
 * Assigns mesh ids and derives bounds and normals from the vertex and index arrays.
 */
#include "engine/render/mesh.h"

#include <atomic>

namespace engine {

Mesh::Mesh() {
  static std::atomic<uint64_t> next{1};
  id_ = next++;
}

void Mesh::ComputeBounds() {
  if (positions.empty()) {
    // An empty mesh gets a zero-sized box at the origin.
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  boundsMin = boundsMax = positions[0];
  for (const Vec3& p : positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
}

void Mesh::ComputeNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the triangle's area, so summing it unnormalised lets
    // larger triangles weigh more at shared vertices.
    const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) n = Normalize(n);
}

}  // namespace engine

#pragma once
// Triangle geometry on the CPU: one vertex list and one index list, cut into sub-meshes that
// each take one material of the renderer's list. Uploaded by the renderer when first drawn.
#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct Mesh {
  Mesh();

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;         // one per position
  std::vector<Vec2> uvs;             // empty or one per position
  std::vector<glm::u16vec4> joints;  // skinned meshes: four bone indices per vertex
  std::vector<Vec4> weights;         // and their weights (summing to 1)
  std::vector<uint32_t> indices;     // triangles, counter-clockwise seen from outside
  std::vector<SubMesh> subMeshes;
  Vec3 boundsMin{0};
  Vec3 boundsMax{0};
  // Every edge joins two triangles facing away from each other (boxes, spheres): the faces
  // turned away from a viewer are always behind the ones turned to it, so the shadow pass can
  // leave them out.
  bool closed = false;

  bool skinned() const { return !joints.empty() && joints.size() == positions.size(); }
  // Sets the bounds from the positions.
  void ComputeBounds();
  // Smooth normals from the triangles, for meshes that come without.
  void ComputeNormals();
  // Unique for the process: the renderer's key for the uploaded copy.
  uint64_t id() const { return id_; }

 private:
  uint64_t id_;
};

}  // namespace engine

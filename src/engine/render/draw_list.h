#pragma once
// The CPU half of a frame: which renderers are seen (frustum culling), grouped into instanced
// batches for the opaque and shadow passes, the transparent draws sorted back to front, and the
// skinned draws with their bone matrices. No GL here, so it runs and is measured headless.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/blob_shadows.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class World;
class MeshRenderer;

struct Frustum {
  Vec4 planes[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
  static Frustum FromMatrix(const Mat4& viewProj);
  bool Intersects(const Vec3& boundsMin, const Vec3& boundsMax) const;
};

// World-space bounds of local bounds under `m`.
void TransformBounds(const Mat4& m, const Vec3& localMin, const Vec3& localMax, Vec3& outMin,
                     Vec3& outMax);

struct InstanceBatch {
  std::shared_ptr<const Mesh> mesh;
  int subMesh = -1;  // -1: every sub-mesh (shadow casters)
  const Material* material = nullptr;
  bool receiveShadows = true;
  float nearest = 0;  // distance of the nearest instance, for front-to-back order
  std::vector<Mat4> instances;
  std::vector<float> depths;  // of each instance, along the view axis
};

struct SingleDraw {
  std::shared_ptr<const Mesh> mesh;
  int subMesh = 0;
  const Material* material = nullptr;
  bool receiveShadows = true;
  Mat4 model{1};
  float depth = 0;     // distance along the view axis
  int skinIndex = -1;  // index into DrawList::skins for skinned draws
};

struct DrawList {
  std::vector<InstanceBatch> opaque;  // front to back
  std::vector<SingleDraw> skinnedOpaque;
  std::vector<SingleDraw> transparent;  // back to front (skinned ones too)
  std::vector<InstanceBatch> shadowCasters;
  std::vector<SingleDraw> skinnedCasters;
  std::vector<std::vector<Mat4>> skins;  // bone matrices per skinned renderer drawn
  // With ViewInfo::blobShadows: the seen casters' bounds, and the seen grounds' (renderers that
  // take shadows but cast none).
  std::vector<Bounds> blobCasters;
  std::vector<Bounds> grounds;
  int drawn = 0;
  int culled = 0;

  void Clear();
};

struct ViewInfo {
  Frustum frustum;
  Vec3 eye{0};
  Vec3 forward{0, 0, 1};
  // Shadow casters are gathered inside this volume; null: no shadow pass.
  const Frustum* shadowVolume = nullptr;
  bool blobShadows = false;
};

// Fills `out` from every active, enabled renderer of `world` with a mesh.
void CollectDraws(const World& world, const ViewInfo& view, DrawList& out);

}  // namespace engine

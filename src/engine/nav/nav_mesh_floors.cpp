// The triangles a course's navigation mesh is built from: its floor colliders, and the flat
// corner list both builds (desktop and web) take.
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"

namespace engine {

// Adds to `triangles` without clearing it, so the floors of several roots can be gathered in one
// list.
void NavMesh::CollectFloorTriangles(const SceneObject& root, int floorLayer,
                                    std::vector<Vec3>& triangles) {
  std::vector<Collider*> colliders;
  root.GetComponentsInChildren(colliders);
  for (const Collider* c : colliders) {
    if (c->gameObject().layer() != floorLayer || !c->isActiveAndEnabled() || c->isTrigger())
      continue;
    c->AppendWorldTriangles(triangles);
  }
}

std::unique_ptr<NavMesh> NavMesh::BuildFromFloors(const SceneObject& root,
                                                  const NavMeshBuildSettings& settings) {
  std::vector<Vec3> triangles;
  CollectFloorTriangles(root, settings.floorLayer, triangles);
  return Build(triangles, settings);
}

std::vector<float> NavMesh::BuildInput(const std::vector<Vec3>& triangles,
                                       const NavMeshBuildSettings& settings) {
  std::vector<float> verts;
  verts.reserve(triangles.size() / 3 * 9);
  // An incomplete last triangle is dropped: 8 corners give 2 triangles and 18 floats. MarkWalkable
  // divides the same way, so its areas match these triangles one to one.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) {
      verts.insert(verts.end(), {triangles[i + k].x, triangles[i + k].y, triangles[i + k].z});
    }
  }
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes; both MakeConfig
  // functions divide by these values.
  if (verts.empty() || !(settings.cellSize > 0) || !(settings.cellHeight > 0)) {
    Log::Error("NavMesh: nothing to build from");
    // The empty list is how Build learns of the failure, so nothing usable may remain in it.
    verts.clear();
  }
  return verts;
}

}  // namespace engine

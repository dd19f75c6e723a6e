// The triangles a course's navigation mesh is built from: its floor colliders.
#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"

namespace engine {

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

}  // namespace engine

/*
 * Holds one mesh with its owner and a version; installing, removing and building all change the
 * mesh through Install, which raises the version agents compare.
 */
#include "engine/nav/nav_mesh_world.h"

#include "engine/core/world.h"

namespace engine {

NavMeshWorld* NavMeshWorld::Find(const World& world) {
  return world.GetSubsystem<NavMeshWorld>();
}

NavMeshWorld& NavMeshWorld::Of(World& world) {
  if (auto* nav = world.GetSubsystem<NavMeshWorld>()) return *nav;
  return *world.AddSubsystem(std::make_unique<NavMeshWorld>());
}

void NavMeshWorld::Install(std::unique_ptr<NavMesh> mesh, const void* owner) {
  mesh_ = std::move(mesh);
  owner_ = mesh_ ? owner : nullptr;
  ++version_;
}

void NavMeshWorld::Remove(const void* owner) {
  // A mesh installed later by another owner stays when the earlier owner goes.
  if (!mesh_ || owner != owner_) return;
  Install(nullptr);
}

bool NavMeshWorld::BuildFromFloors(const SceneObject& root, const NavMeshBuildSettings& settings,
                                   const void* owner) {
  // The old mesh goes even when the build returns null.
  Install(NavMesh::BuildFromFloors(root, settings), owner);
  return mesh_ != nullptr;
}

}  // namespace engine

#pragma once
// The world's current navigation mesh, which every agent plans on. A course installs its mesh
// when it is built (NavMeshSurface) and removes it when it goes.
#include <cstdint>
#include <memory>

#include "engine/core/subsystem.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class World;

class NavMeshWorld : public Subsystem {
 public:
  static NavMeshWorld& Of(World& world);
  // Null when the world has none yet (readers that must not create one).
  static NavMeshWorld* Find(const World& world);
  FramePlace place() const override { return FramePlace::kNavigation; }

  // Null while no mesh is installed.
  const NavMesh* navMesh() const { return mesh_.get(); }
  // Changes whenever the mesh is replaced or removed (agents then drop their paths).
  uint64_t version() const { return version_; }

  // Replaces the current mesh; `owner` tags it for Remove.
  void Install(std::unique_ptr<NavMesh> mesh, const void* owner = nullptr);
  // Removes the mesh if `owner` installed it.
  void Remove(const void* owner);
  // Builds from the floors under `root` and installs it; false (and an error line) when there is
  // nothing walkable, leaving no mesh.
  bool BuildFromFloors(const SceneObject& root, const NavMeshBuildSettings& settings = {},
                       const void* owner = nullptr);

 private:
  std::unique_ptr<NavMesh> mesh_;
  const void* owner_ = nullptr;
  uint64_t version_ = 0;
};

}  // namespace engine

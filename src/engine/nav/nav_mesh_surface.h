#pragma once
// Put on a course's root: before its first frame it builds the navigation mesh from the floor
// colliders below it (layer 10 unless told otherwise) and installs it for the agents; the mesh
// goes with the course.
//
// Template settings (NavMeshBuildSettings): "cellSize", "cellHeight", "agentRadius",
// "agentHeight", "agentMaxClimb", "agentMaxSlope", "floorLayer".
#include "engine/core/component.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshSurface : public Component {
 public:
  const NavMeshBuildSettings& settings() const { return settings_; }
  NavMeshBuildSettings& settings() { return settings_; }
  // Builds and installs the mesh now; false when there is nothing walkable.
  bool Build();

  void Configure(const nlohmann::json& settings) override;
  void Start() override { Build(); }
  void OnDestroy() override;

 private:
  NavMeshBuildSettings settings_;
};

}  // namespace engine

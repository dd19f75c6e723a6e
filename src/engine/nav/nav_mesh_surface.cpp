/*
 * Builds the world's navigation mesh from the floors under this object, tagging it with this
 * component so that OnDestroy takes down only its own.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/nav/nav_mesh_world.h"

namespace engine {

bool NavMeshSurface::Build() {
  return NavMeshWorld::Of(gameObject().world()).BuildFromFloors(gameObject(), settings_, this);
}

void NavMeshSurface::OnDestroy() {
  // Find, not Of: tearing down must not create the subsystem.
  if (auto* nav = NavMeshWorld::Find(gameObject().world())) nav->Remove(this);
}

// Changes settings_ only; a mesh already built keeps its old values until Build runs again.
void NavMeshSurface::Configure(const nlohmann::json& settings) {
  // Cells finer than 5 cm make a course's grid too large to build in a frame.
  const SettingsReader read(settings);
  read.Read("cellSize", settings_.cellSize, Between(0.05, 10));
  read.Read("cellHeight", settings_.cellHeight, Between(0.01, 10));
  read.Read("agentRadius", settings_.agentRadius, AtLeast(0));
  read.Read("agentHeight", settings_.agentHeight, AtLeast(0));
  read.Read("agentMaxClimb", settings_.agentMaxClimb, AtLeast(0));
  read.Read("agentMaxSlope", settings_.agentMaxSlope, Between(0, 90));
  read.Read("floorLayer", settings_.floorLayer, Between(0, 31));
}

}  // namespace engine

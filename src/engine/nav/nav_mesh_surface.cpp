/*
 * Ties a navigation mesh to the life of a course object. Build passes the object, the settings and
 * this component to NavMeshWorld, and OnDestroy names the same component to have it removed.
 * Configure only fills settings_, so it has to run before Build to count.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_world.h"
#include "engine/physics/json_fields.h"

namespace engine {

bool NavMeshSurface::Build() {
  return NavMeshWorld::Of(gameObject().world()).BuildFromFloors(gameObject(), settings_, this);
}

void NavMeshSurface::OnDestroy() {
  // The world may have no NavMeshWorld here, and then there is nothing to remove.
  if (auto* nav = gameObject().world().GetSubsystem<NavMeshWorld>()) nav->Remove(this);
}

void NavMeshSurface::Configure(const nlohmann::json& settings) {
  const char* owner = "NavMeshSurface";
  json_fields::Read(settings, "cellSize", settings_.cellSize, owner);
  json_fields::Read(settings, "cellHeight", settings_.cellHeight, owner);
  json_fields::Read(settings, "agentRadius", settings_.agentRadius, owner);
  json_fields::Read(settings, "agentHeight", settings_.agentHeight, owner);
  json_fields::Read(settings, "agentMaxClimb", settings_.agentMaxClimb, owner);
  json_fields::Read(settings, "agentMaxSlope", settings_.agentMaxSlope, owner);
  json_fields::Read(settings, "floorLayer", settings_.floorLayer, owner);
}

}  // namespace engine

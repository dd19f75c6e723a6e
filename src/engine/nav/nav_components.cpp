/*
 * Binds template names to component types in ComponentRegistry; a template must spell its
 * component exactly as registered here.
 */
#include "engine/nav/nav_components.h"

#include "engine/core/component_registry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace engine {

void RegisterNavComponents() {
  ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
  ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
}

}  // namespace engine

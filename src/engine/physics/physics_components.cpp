/*
 * Adds the body and collider classes to ComponentRegistry, one Register call per class; the string
 * is the key stored with the class, so renaming the class alone leaves existing templates
 * readable.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
}

}  // namespace engine

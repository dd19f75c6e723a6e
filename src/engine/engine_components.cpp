// The engine's component types by the names templates use. Each subsystem adds its line here.
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/input/flick_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/transform_gesture.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/render_components.h"

namespace engine {

// Pairs each C++ type with the string that templates write for it, then leaves the render types to
// RegisterRenderComponents. The string is the link to the templates, not the class name: a class
// can be renamed freely here, but changing its string breaks the templates that use it.
// ParticleSystem is not in this list, as RegisterFxComponents adds it, so a program that wants
// particles has to call both.
void RegisterEngineComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<PressGesture>("PressGesture");
  ComponentRegistry::Register<ReleaseGesture>("ReleaseGesture");
  ComponentRegistry::Register<TransformGesture>("TransformGesture");
  ComponentRegistry::Register<FlickGesture>("FlickGesture");
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
  ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
  ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
  RegisterRenderComponents();
}

}  // namespace engine

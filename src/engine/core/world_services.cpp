/*
 * Forwards each free function to the World passed in and keeps no state of its own, so results,
 * ownership and lifetimes are those of the World member it calls.
 */
#include "engine/core/world_services.h"

#include "engine/core/world.h"

namespace engine {

Clock& ClockOf(World& world) {
  return world.clock();
}
Random& RandomOf(World& world) {
  return world.random();
}
AssetCaches& AssetsOf(World& world) {
  return world.assets();
}

SceneObject* Resolve(const World& world, ObjectHandle handle) {
  return world.Resolve(handle);
}
SceneObject* Find(const World& world, std::string_view path) {
  return world.Find(path);
}
// Refers to the World's own list, not a copy, so the reference must not outlast the World.
const std::vector<std::unique_ptr<SceneObject>>& RootsOf(const World& world) {
  return world.roots();
}
const std::vector<Component*>& Listed(const World& world, const std::type_info& kind) {
  return world.Listed(kind);
}

SceneObject* CreateObject(World& world, std::string name, SceneObject* parent) {
  return world.CreateObject(std::move(name), parent);
}
SceneObject* Instantiate(World& world, std::string_view resourcePath, SceneObject* parent) {
  return world.Instantiate(resourcePath, parent);
}
SceneObject* Instantiate(World& world, const Template* tmpl, SceneObject* parent) {
  return world.Instantiate(tmpl, parent);
}
void Destroy(World& world, SceneObject* object) {
  world.Destroy(object);
}
// World resolves the handle first, then destroys what that gives at the end of the frame.
void Destroy(World& world, ObjectHandle handle) {
  world.Destroy(handle);
}

}  // namespace engine

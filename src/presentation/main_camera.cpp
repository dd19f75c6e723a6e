/*
 * Looks for the renderer's main camera first and, failing that, searches the scene's roots depth
 * first for the first active object carrying a LinkPostion.
 */
#include "presentation/main_camera.h"

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/render/camera.h"
#include "presentation/link_postion.h"

namespace {

engine::SceneObject* FindLinked(engine::SceneObject& object) {
  // An inactive or dying object hides its whole subtree from the search, even children that are
  // themselves active.
  if (!object.activeSelf() || object.isDestroying()) return nullptr;
  // The object is tested before its children, so a parent wins over its descendants.
  if (object.GetComponent<LinkPostion>()) return &object;
  for (const auto& child : object.children()) {
    if (!child) continue;
    if (engine::SceneObject* found = FindLinked(*child)) return found;
  }
  return nullptr;
}

}  // namespace

engine::SceneObject* MainCameraObject(engine::World& world) {
  if (engine::Camera* camera = engine::Camera::Main(world)) return &camera->gameObject();
  // Without a renderer's camera: the one object that follows the racer.
  for (const auto& root : engine::RootsOf(world)) {
    if (!root) continue;  // a world being taken down
    if (engine::SceneObject* found = FindLinked(*root)) return found;
  }
  return nullptr;
}

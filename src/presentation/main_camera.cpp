#include "presentation/main_camera.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "presentation/link_postion.h"

namespace {

engine::SceneObject* FindLinked(engine::SceneObject& object) {
  if (!object.activeSelf() || object.isDestroying()) return nullptr;
  if (object.GetComponent<LinkPostion>()) return &object;
  for (const auto& child : object.children()) {
    if (engine::SceneObject* found = FindLinked(*child)) return found;
  }
  return nullptr;
}

}  // namespace

// The game's main camera is the one object that follows the racer.
engine::SceneObject* MainCameraObject(engine::World& world) {
  for (const auto& root : world.roots()) {
    if (engine::SceneObject* found = FindLinked(*root)) return found;
  }
  return nullptr;
}

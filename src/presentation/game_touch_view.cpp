/*
 * Keeps a handle to a panel the scene owns and resolves it at each use, so showing or re-parenting
 * it does nothing before create, after delete_ or once the panel is destroyed.
 */
#include "presentation/game_touch_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"

void GameTouchView::create(engine::World& world) {
  world_ = &world;
  engine::SceneObject* panel = engine::Find(world, kTouchPanelName);
  // A failed search stores an empty handle, which also replaces one from an earlier create.
  uiTouchController_ = panel ? panel->handle() : engine::ObjectHandle{};
}

void GameTouchView::delete_() {
  world_ = nullptr;
  uiTouchController_ = {};
}

void GameTouchView::setActive(bool active) {
  if (engine::SceneObject* panel = uiTouchController()) panel->SetActive(active);
}

void GameTouchView::setParent(engine::SceneObject* parent) {
  engine::SceneObject* panel = uiTouchController();
  if (panel && parent) panel->SetParent(parent, true);
}

engine::SceneObject* GameTouchView::uiTouchController() const {
  return world_ ? engine::Resolve(*world_, uiTouchController_) : nullptr;
}

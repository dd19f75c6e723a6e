#pragma once
// The race's touch panel, "UITouchController": part of the game scene from start-up (the view
// finds it; it does not build it) and shown or hidden while other screens are up.
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

class GameTouchView {
 public:
  static constexpr const char* kTouchPanelName = "UITouchController";

  // Finds the touch panel among the scene's root objects and keeps it.
  void create(engine::World& world);
  // Forgets the panel (it stays in the scene).
  void delete_();
  void setActive(bool active);
  // Re-parents the panel, keeping its world placement, when a parent is given.
  void setParent(engine::SceneObject* parent);

  // The panel, or null before create, after delete_ or once the object is gone.
  engine::SceneObject* uiTouchController() const;

 private:
  engine::World* world_ = nullptr;
  engine::ObjectHandle uiTouchController_;
};

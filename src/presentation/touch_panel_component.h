#pragma once
// On the touch panel object ("UITouchController"): turns the panel's gestures into the touch
// model's stick and flick state. The gestures arrive at the start of the frame (pointer input),
// before the racers' frame step; the flick is cleared in LateUpdate, after every Update, so the
// racer sees it in exactly one frame (docs/frame-order.md).
//
// Needs on the same object: PressGesture, ReleaseGesture, TransformGesture, FlickGesture; and
// the children "Circle" and "Stick", the stick graphics, placed in screen pixels.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

class TouchPanelComponent : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Moves the stick to screen position `s`, kept within the stick radius of its centre.
  void StickUpdate(engine::Vec2 s);

 private:
  void OnPressed(const engine::Vec2& p);
  void OnReleased(const engine::Vec2& r);
  void OnFlicked(const engine::Vec2& vector);
  void HideGraphics();
  void ClearFlick();
  engine::SceneObject* Child(engine::ObjectHandle handle) const;

  struct Subscriptions {
    int pressed = 0, released = 0, started = 0, changed = 0, completed = 0, flicked = 0;
  };
  Subscriptions subscriptions_;
  engine::ObjectHandle circle_;
  engine::ObjectHandle stick_;
};

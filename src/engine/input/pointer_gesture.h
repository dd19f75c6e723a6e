#pragma once
// Base of the gesture recognisers: a component that listens to the world's pointer while it is
// enabled and active. A recogniser follows only a pointer that went down while it was listening,
// as a finger belongs to the gesture it first touched: a finger already down when the recogniser
// is enabled is ignored until it lifts. Recognisers cover the whole screen.
#include "engine/core/component.h"
#include "engine/input/pointer_input.h"

namespace engine {

class PointerGesture : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Screen pixels, origin bottom-left.
  virtual void OnPointerDown(const Vec2& position) = 0;
  virtual void OnPointerMove(const Vec2& position) = 0;
  virtual void OnPointerUp(const Vec2& position) = 0;
  // The recogniser stopped listening in the middle of a gesture: drop what it tracked.
  virtual void OnGestureAbandoned() {}

 private:
  void OnPointer(const PointerEvent& event);

  int listener_ = 0;
  bool tracking_ = false;
};

}  // namespace engine

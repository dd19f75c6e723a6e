#pragma once
// Screen transform (a drag): started once the finger has moved more than kDragSlop pixels from
// where it went down, changed at every later move to a new position, completed when the finger
// lifts after a start. A press and release that stays within the slop is no drag at all. Each
// event reports the finger's current screen position (pixels, origin bottom-left).
#include "engine/input/gesture_event.h"
#include "engine/input/pointer_gesture.h"

namespace engine {

class TransformGesture : public PointerGesture {
 public:
  // Small enough that the stick (50 px radius) barely jumps when the drag starts, large enough
  // that a resting finger's jitter is not a drag.
  static constexpr float kDragSlop = 5.0f;

  GestureEvent<Vec2> TransformStarted;
  GestureEvent<Vec2> Transformed;
  GestureEvent<Vec2> TransformCompleted;

  bool isTransforming() const { return started_; }

 protected:
  void OnPointerDown(const Vec2& position) override;
  void OnPointerMove(const Vec2& position) override;
  void OnPointerUp(const Vec2& position) override;
  void OnGestureAbandoned() override { started_ = false; }

 private:
  Vec2 downPosition_{0};
  Vec2 lastPosition_{0};
  bool started_ = false;
};

}  // namespace engine

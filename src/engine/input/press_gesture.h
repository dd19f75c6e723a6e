#pragma once
// Press: a finger touched down. Release: the last finger lifted (one pointer: the finger that
// went down). Both report the screen position in pixels, origin bottom-left.
#include "engine/input/gesture_event.h"
#include "engine/input/pointer_gesture.h"

namespace engine {

class PressGesture : public PointerGesture {
 public:
  GestureEvent<Vec2> Pressed;

 protected:
  void OnPointerDown(const Vec2& position) override { Pressed.Invoke(position); }
  void OnPointerMove(const Vec2&) override {}
  void OnPointerUp(const Vec2&) override {}
};

class ReleaseGesture : public PointerGesture {
 public:
  GestureEvent<Vec2> Released;

 protected:
  void OnPointerDown(const Vec2&) override {}
  void OnPointerMove(const Vec2&) override {}
  void OnPointerUp(const Vec2& position) override { Released.Invoke(position); }
};

}  // namespace engine

#pragma once
// Mouse and touch presented alike, frame by frame. Touch mode (Android and iOS) reads the first
// touch; elsewhere the primary mouse button. The engine has one pointer for both, so either mode
// reads the world's pointer input, which the caller hands in. The race steering does not use
// this utility; it reads the touch panel's gestures.
#include "engine/core/math.h"

namespace engine {
class PointerInput;
}

class InputTouch {
 public:
  enum class TouchPhase {
    None = -1,
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4
  };

  // Decides touch mode from the platform's operating system and forgets the remembered mouse
  // position. Runs by itself at the first call; tests call it again after changing the platform.
  static void Setup();
  static bool isTouchMode();

  static TouchPhase getTouchPhase(const engine::PointerInput& input);
  // Began, Moved or Stationary.
  static bool isTouch(const engine::PointerInput& input);
  static engine::Vec3 getTouchPos(const engine::PointerInput& input);
  // Touch mode: the touch's movement this frame. Mouse mode: the movement since the press or the
  // previous call.
  static engine::Vec3 getDeltaPos(const engine::PointerInput& input);
};

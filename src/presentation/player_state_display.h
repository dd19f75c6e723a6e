#pragma once
// May sit on a racer template; it has no effect on the game (a developer's read-out that the
// live game leaves empty).
#include "engine/core/component.h"

class PlayerStateDisplay : public engine::Component {
 public:
  // Waits for the end of the current frame once and finishes; nothing starts it.
  void resetIsHit() {}
};

#pragma once
// Scale of the device screen against the reference screen the layouts were made for.
#include "engine/core/math.h"

class SizeConvert {
 public:
  static constexpr int BaseWidth = 640;    // pixels, portrait
  static constexpr int BaseHeight = 1136;  // pixels

  // (width / BaseWidth, height / BaseHeight).
  static engine::Vec2 getScreenScaleSubtraction(float width, float height);
  // The same for the current device screen.
  static engine::Vec2 getScreenScaleSubtraction();
};

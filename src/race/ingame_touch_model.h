#pragma once
// The player's virtual stick: where the finger went down is the stick's centre, the finger's
// offset from it (at most StickDistanceMax screen pixels) is the steering input. Written by the
// touch panel, read by the racer's movement modes.
#include "engine/core/math.h"

enum class FlickDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

class IngameTouchModel {
 public:
  // Stick offset as a world direction: screen up is -X (forward on the course), screen right
  // is +Z; length at most 1 while the stick stays within its radius.
  engine::Vec3 GetStickPower() const;
  // Direction of the last flick, mapped like the stick; no movement mode uses it.
  engine::Vec3 GetFlickPower() const;

  // Not written by anyone.
  engine::Vec2 TouchPosition{0};
  // A finger is down on the touch panel.
  bool IsTouch = false;
  // A flick arrived in the current frame.
  bool IsFlick = false;
  // Cleared every frame; nothing sets another value.
  FlickDirection FlickDir = FlickDirection::None;
  // Screen pixels: where the finger went down.
  engine::Vec2 CircleCenterPos{0};
  // Screen pixels: the finger, kept within the stick radius.
  engine::Vec2 StickPos{0};
  // Stick radius in raw screen pixels: a lower-resolution screen gets more input per drag.
  float StickDistanceMax = 50;
  // Screen vector of the last flick.
  engine::Vec2 FlickVector{0};
};

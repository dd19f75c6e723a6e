#pragma once
// Flick: a fast swipe, recognised when the finger lifts. The swipe is the finger's movement over
// the last kFlickTime seconds before it lifted (or since it went down, for a shorter touch); it
// is a flick when it is at least kMinDistance pixels long and its speed over that time is at
// least kMinSpeed pixels per second. Between pointer events the finger counts as resting where
// the last event put it. Times are game time (the World's clock), so scripted headless runs
// recognise the same flicks every time. The event reports the lift position and the swipe's
// screen vector (pixels, origin bottom-left).
//
// At 30 frames per second with one move event per frame: a finger moving 30 px a frame
// (900 px/s) flicks, one moving 10 px a frame (300 px/s) is a slow drag.
#include <deque>

#include "engine/input/gesture_event.h"
#include "engine/input/pointer_gesture.h"

namespace engine {

class FlickGesture : public PointerGesture {
 public:
  // Between four and five frames at 30 fps, well clear of either frame time.
  static constexpr double kFlickTime = 0.15;
  static constexpr float kMinDistance = 30.0f;
  static constexpr float kMinSpeed = 400.0f;

  // (lift position, swipe vector)
  GestureEvent<Vec2, Vec2> Flicked;

 protected:
  void OnPointerDown(const Vec2& position) override;
  void OnPointerMove(const Vec2& position) override;
  void OnPointerUp(const Vec2& position) override;
  void OnGestureAbandoned() override { samples_.clear(); }

 private:
  struct Sample {
    double time;
    Vec2 position;
  };
  void AddSample(const Vec2& position);

  // Oldest first; the first one is where the finger went down until samples age out.
  std::deque<Sample> samples_;
  double downTime_ = 0;
};

}  // namespace engine

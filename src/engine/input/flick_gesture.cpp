#include "engine/input/flick_gesture.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world_services.h"

namespace engine {

void FlickGesture::OnPointerDown(const Vec2& position) {
  samples_.clear();
  downTime_ = ClockOf(gameObject().world()).time();
  AddSample(position);
}

void FlickGesture::OnPointerMove(const Vec2& position) {
  AddSample(position);
}

void FlickGesture::AddSample(const Vec2& position) {
  const double now = ClockOf(gameObject().world()).time();
  samples_.push_back({now, position});
  // Keep one sample at or before the window's start: it says where the finger was then.
  while (samples_.size() > 1 && samples_[1].time <= now - kFlickTime) samples_.pop_front();
}

void FlickGesture::OnPointerUp(const Vec2& position) {
  AddSample(position);
  const double now = ClockOf(gameObject().world()).time();
  const Vec2 swipe = position - samples_.front().position;
  samples_.clear();
  const double duration = std::min(kFlickTime, now - downTime_);
  const float distance = glm::length(swipe);
  if (distance < kMinDistance) return;
  // Down, moves and lift all in one frame take no time: as fast as a swipe can be.
  if (duration > 0 && distance / duration < kMinSpeed) return;
  Flicked.Invoke(position, swipe);
}

}  // namespace engine

/*
 * Queues pointer events by frame in an ordered map and hands them to the sink when their frame
 * comes. The down flag and the position follow the plan, not what was delivered, so after Tap the
 * finger already counts as up.
 */
#include "app/autoplay_finger.h"

#include "engine/host/input_source.h"

namespace autoplay {

void Finger::Plan(int64_t frame, engine::PointerPhase phase, engine::Vec2 at) {
  planned_[frame].push_back({phase, at});
  position_ = at;
}

void Finger::Tap(engine::Vec2 at, int64_t down, int64_t up) {
  Press(at, down);
  Plan(up, engine::PointerPhase::Up, at);
  down_ = false;
}

void Finger::Press(engine::Vec2 at, int64_t frame) {
  if (down_) Lift(frame);
  Plan(frame, engine::PointerPhase::Down, at);
  down_ = true;
}

void Finger::Move(engine::Vec2 to, int64_t frame) {
  if (!down_) return;
  Plan(frame, engine::PointerPhase::Move, to);
}

void Finger::Lift(int64_t frame) {
  if (!down_) return;
  Plan(frame, engine::PointerPhase::Up, position_);
  down_ = false;
}

void Finger::Feed(int64_t frame, engine::InputSink& sink) {
  // Events of skipped frames go out too, under the current frame number, so no Up is lost.
  while (!planned_.empty() && planned_.begin()->first <= frame) {
    for (const engine::PointerEvent& event : planned_.begin()->second) sink.Pointer(frame, event);
    planned_.erase(planned_.begin());
  }
}

bool Finger::busyAfter(int64_t frame) const {
  return !planned_.empty() && planned_.rbegin()->first > frame;
}

}  // namespace autoplay

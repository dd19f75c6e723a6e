/*
 * Merges mouse, touch, keyboard and pad into one finger and queues its Down, Move and Up events
 * until TakeEvents collects them. Each device method works out a position in game pixels and goes
 * through Press, MoveTo or Lift, which compare the caller with the current owner and drop what
 * comes from another device. Every Move and Up therefore follows a Down by the same owner.
 */
#include "engine/host/pointer_devices.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Below this a pad's stick counts as centred (worn sticks rest a little off centre).
constexpr float kStickDeadZone = 0.2f;
// The thumb's reach as a share of the screen's height: well past the touch stick's own limit, so
// a key or a full stick steers at full strength.
constexpr float kThumbReachOfHeight = 0.08f;

}  // namespace

void PointerDevices::SetScreen(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

float PointerDevices::thumbReach() const {
  // With the default height of 1136 this is about 91 pixels.
  return kThumbReachOfHeight * static_cast<float>(height_);
}

Vec2 PointerDevices::ToScreen(float x, float y, int windowWidth, int windowHeight) const {
  const float w = static_cast<float>(std::max(windowWidth, 1));
  const float h = static_cast<float>(std::max(windowHeight, 1));
  // A captured mouse dragged past the border reports positions outside the window.
  const float fx = std::clamp(x, 0.0f, w) * static_cast<float>(width_) / w;
  const float fy = std::clamp(y, 0.0f, h) * static_cast<float>(height_) / h;
  // Flips y, as the window counts from the top and the game from the bottom. With a 320 x 568
  // window and a 640 x 1136 screen, (80, 100) scales to (160, 200) and ends as (160, 936).
  return {fx, static_cast<float>(height_) - fy};
}

Vec2 PointerDevices::KeyboardPosition() const {
  Vec2 push{0};
  if (arrows_[static_cast<int>(Arrow::Left)]) push.x -= 1;
  if (arrows_[static_cast<int>(Arrow::Right)]) push.x += 1;
  if (arrows_[static_cast<int>(Arrow::Up)]) push.y += 1;
  if (arrows_[static_cast<int>(Arrow::Down)]) push.y -= 1;
  const Vec2 centre{width_ * 0.5f, height_ * 0.5f};
  // Normalizing gives a diagonal the same reach as a single arrow; opposite arrows have already
  // cancelled out.
  return centre + Normalize(push) * thumbReach();
}

Vec2 PointerDevices::PadPosition() const {
  Vec2 s = stick_;
  // Only the dead zone is cut, without rescaling the rest: a tilt just past 0.2 starts at a fifth
  // of the reach.
  if (std::hypot(s.x, s.y) < kStickDeadZone) s = Vec2(0);
  const Vec2 centre{width_ * 0.5f, height_ * 0.5f};
  return centre + Vec2(s.x, -s.y) * thumbReach();
}

void PointerDevices::Press(Owner owner, Vec2 at) {
  // A press while another device owns the finger is dropped, not kept for later: that device must
  // press again after the lift.
  if (owner_ != Owner::None) return;
  owner_ = owner;
  position_ = at;
  events_.push_back({PointerPhase::Down, at});
}

void PointerDevices::MoveTo(Owner owner, Vec2 at) {
  // Skipping an unchanged position keeps repeated reports from queueing empty moves.
  if (owner_ != owner || at == position_) return;
  position_ = at;
  events_.push_back({PointerPhase::Move, at});
}

void PointerDevices::Lift(Owner owner, Vec2 at) {
  if (owner_ != owner) return;
  owner_ = Owner::None;
  position_ = at;
  events_.push_back({PointerPhase::Up, at});
}

void PointerDevices::TouchDown(float x, float y, int windowWidth, int windowHeight) {
  Press(Owner::Touch, ToScreen(x, y, windowWidth, windowHeight));
}

void PointerDevices::TouchMove(float x, float y, int windowWidth, int windowHeight) {
  MoveTo(Owner::Touch, ToScreen(x, y, windowWidth, windowHeight));
}

void PointerDevices::TouchUp(float x, float y, int windowWidth, int windowHeight) {
  Lift(Owner::Touch, ToScreen(x, y, windowWidth, windowHeight));
}

void PointerDevices::HoldKey(bool down) {
  // Counts held keys: Space then Enter presses once, at 1, and only releasing both lifts, at 0.
  // The floor of 0 absorbs a key-up that arrives after Release has cleared the count.
  holdKeys_ = std::max(0, holdKeys_ + (down ? 1 : -1));
  if (down && holdKeys_ == 1) Press(Owner::Keyboard, KeyboardPosition());
  if (!down && holdKeys_ == 0) Lift(Owner::Keyboard, position_);
}

void PointerDevices::ArrowKey(Arrow arrow, bool down) {
  // Remembered even when the keyboard does not own the finger, so a later press starts where the
  // held arrows point.
  arrows_[static_cast<int>(arrow)] = down;
  MoveTo(Owner::Keyboard, KeyboardPosition());
}

void PointerDevices::PadButton(bool down) {
  if (down == padHeld_) return;
  padHeld_ = down;
  if (down) {
    Press(Owner::Pad, PadPosition());
  } else {
    Lift(Owner::Pad, position_);
  }
}

void PointerDevices::PadStick(float x, float y) {
  stick_ = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
  MoveTo(Owner::Pad, PadPosition());
}

void PointerDevices::Release() {
  // Forgetting the held key and button first means their late releases find nothing to lift.
  holdKeys_ = 0;
  padHeld_ = false;
  if (owner_ != Owner::None) Lift(owner_, position_);
}

std::vector<PointerEvent> PointerDevices::TakeEvents() {
  std::vector<PointerEvent> taken;
  // The swap empties the queue, so each event is handed out once.
  taken.swap(events_);
  return taken;
}

}  // namespace engine

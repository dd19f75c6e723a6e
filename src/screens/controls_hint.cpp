/*
 * Plays a 2.8 second demonstration on a loop by posing child objects from a clock. PoseAt() turns
 * a loop time into a pose without touching any object, and Show() applies a pose to the scene;
 * Start() and Update() supply the time. Start() has to read the template positions before its
 * first Show(), because Show() overwrites those positions and its offsets are measured from them.
 * Children are looked up by path on each call, and an absent one is skipped.
 */
#include "screens/controls_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "util/game_context.h"

namespace {

// The loop's beats, seconds.
constexpr float kPressEnd = 0.3f;      // the finger goes down
constexpr float kDragEnd = 0.8f;       // ... drags up
constexpr float kFullAt = 1.3f;        // ... holds until the gauge is full
constexpr float kReleaseAt = 1.7f;     // ... lets go: the slide
constexpr float kPressAgainAt = 2.2f;  // ... and presses again at once

// Eases in and out: 0.25 gives 0.156, 0.5 gives 0.5. The clamp lets a caller pass a time beyond
// the end and stay at 1, as the 0.15 second lift does for the rest of its beat.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

engine::RectTransform* Part(engine::SceneObject& root, const char* path) {
  engine::SceneObject* object = root.Find(path);
  return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

void ShowPart(engine::SceneObject& root, const char* path, bool shown) {
  engine::SceneObject* object = root.Find(path);
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

ControlsHintPose ControlsHint::PoseAt(float t) {
  t = std::fmod(t, kLoopSeconds);
  // fmod keeps the sign of its first argument, so -0.3 stays -0.3 and becomes 2.5 here.
  if (t < 0) t += kLoopSeconds;
  ControlsHintPose p;
  const engine::Vec2 up(0, kDragUnits);
  if (t < kPressEnd) {
    p.pressed = true;
  } else if (t < kDragEnd) {
    p.pressed = p.arrow = true;
    p.hand = up * Smooth((t - kPressEnd) / (kDragEnd - kPressEnd));
    // The charge starts with the drag, not with the press, and takes one second: at 0.8 s it is
    // (0.8 - 0.3) / 1.0 = 0.5.
    p.charge = (t - kPressEnd) / (kFullAt - kPressEnd);
  } else if (t < kReleaseAt) {
    p.pressed = p.arrow = true;
    p.hand = up;
    p.charge = std::min(1.0f, (t - kPressEnd) / (kFullAt - kPressEnd));
    p.full = t >= kFullAt;
  } else if (t < kPressAgainAt) {
    // Lifted: the finger rises a little off the screen and the runner slides away.
    p.hand = up + engine::Vec2(0, 18 * Smooth((t - kReleaseAt) / 0.15f));
    p.slide = true;
    p.slideShift = 24 * (t - kReleaseAt) / (kPressAgainAt - kReleaseAt);
  } else {
    p.pressed = true;
    p.hand = up;
    p.slide = true;
    p.slideShift = 24;
    // Same filling rate as the first charge, so the loop ends at 0.6 and the gauge drops to 0 when
    // it restarts.
    p.charge = (t - kPressAgainAt) / (kFullAt - kPressEnd);
  }
  return p;
}

void ControlsHint::Start() {
  if (engine::RectTransform* hand = Part(gameObject(), "Hand")) {
    pressPoint_ = hand->anchoredPosition();
  }
  if (engine::RectTransform* slide = Part(gameObject(), "Slide")) {
    slideHome_ = slide->anchoredPosition().x;
  }
  time_ = 0;
  Show(PoseAt(0));
}

void ControlsHint::Update() {
  time_ += GameContext::clock().deltaTime();
  // One subtraction is enough for normal frames; after a very long one PoseAt() wraps what is
  // left.
  if (time_ >= kLoopSeconds) time_ -= kLoopSeconds;
  Show(PoseAt(time_));
}

void ControlsHint::Show(const ControlsHintPose& pose) {
  engine::SceneObject& root = gameObject();
  for (const char* path : {"Hand", "Hand_Press"}) {
    if (engine::RectTransform* hand = Part(root, path)) {
      hand->SetAnchoredPosition(pressPoint_ + pose.hand);
    }
  }
  ShowPart(root, "Hand", !pose.pressed);
  ShowPart(root, "Hand_Press", pose.pressed);
  ShowPart(root, "Arrow", pose.arrow);
  ShowPart(root, "Slide", pose.slide);
  if (engine::RectTransform* slide = Part(root, "Slide")) {
    const engine::Vec2 at = slide->anchoredPosition();
    // Measured from the template's x rather than the current one, so the shift doesn't add up from
    // frame to frame.
    slide->SetAnchoredPosition({slideHome_ + pose.slideShift, at.y});
  }
  if (engine::RectTransform* fill = Part(root, "Gauge/Fill")) {
    // The right anchor is the fill's end as a fraction of its parent. The floor of 0.02 keeps a
    // sliver visible at zero charge.
    fill->SetAnchorMax({std::max(pose.charge, 0.02f), 1});
    if (auto* graphic = fill->gameObject().GetComponent<engine::Graphic>()) {
      // A full gauge blinks gold: the moment to let go.
      const bool blink = pose.full && std::fmod(time_, 0.2f) < 0.1f;
      graphic->SetColor(blink ? engine::ColorRGBA{1, 0.85f, 0.2f, 1}
                              : engine::ColorRGBA{1, 1, 1, 1});
    }
  }
}

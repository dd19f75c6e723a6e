/*
 * Turns the world's pointer events into calls on a recogniser's hooks, passing on Move and Up only
 * after a Down. A listener id of 0 means not subscribed, which makes repeated enabling or
 * disabling harmless.
 */
#include "engine/input/pointer_gesture.h"

#include "engine/core/scene_object.h"

namespace engine {

void PointerGesture::OnEnable() {
  if (listener_ != 0) return;
  listener_ = PointerInput::Of(gameObject().world()).AddListener([this](const PointerEvent& e) {
    OnPointer(e);
  });
}

void PointerGesture::OnDisable() {
  if (listener_ == 0) return;
  PointerInput::Of(gameObject().world()).RemoveListener(listener_);
  listener_ = 0;
  if (tracking_) OnGestureAbandoned();
  tracking_ = false;
}

void PointerGesture::OnPointer(const PointerEvent& event) {
  switch (event.phase) {
    case PointerPhase::Down:
      tracking_ = true;
      OnPointerDown(event.position);
      break;
    case PointerPhase::Move:
      if (tracking_) OnPointerMove(event.position);
      break;
    case PointerPhase::Up:
      if (!tracking_) break;
      // Cleared before the hook, so disabling the recogniser inside it reports no abandoned
      // gesture.
      tracking_ = false;
      OnPointerUp(event.position);
      break;
  }
}

}  // namespace engine

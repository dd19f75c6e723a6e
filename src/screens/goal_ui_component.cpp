/*
 * Listens to the press gesture on the same object while enabled. The callback is read at press
 * time, so it may be set or replaced after OnEnable().
 */
#include "screens/goal_ui_component.h"

#include "engine/core/scene_object.h"
#include "engine/input/press_gesture.h"

void PressListenerComponent::OnEnable() {
  gesture_ = gameObject().GetComponent<engine::PressGesture>();
  if (!gesture_) return;
  subscription_ = gesture_->Pressed.Subscribe([this](const engine::Vec2&) {
    if (auto callback = DelegateOnPressed) callback();
  });
}

void PressListenerComponent::OnDisable() {
  if (gesture_ && subscription_) gesture_->Pressed.Unsubscribe(subscription_);
  gesture_ = nullptr;
  subscription_ = 0;
}

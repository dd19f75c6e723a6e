#pragma once
// On the goal screen's template: each press of the full-screen press gesture on the same object
// calls DelegateOnPressed. The result template carries the same kind of component.
#include <functional>

#include "engine/core/component.h"

namespace engine {
class PressGesture;
}

class PressListenerComponent : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  std::function<void()> DelegateOnPressed;

 private:
  engine::PressGesture* gesture_ = nullptr;
  int subscription_ = 0;
};

class GoalUIComponent : public PressListenerComponent {};
// Nothing in the game sets its callback.
class ResultUIComponent : public PressListenerComponent {};

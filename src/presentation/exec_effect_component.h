#pragma once
// On an animated course object (a hammer): its animation's "HammerEffect" event asks for a
// hammer strike effect where the object's parent stands (the strike point on the floor). No
// code calls it; the clip names it.
#include <string>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/component.h"

class ExecEffectComponent : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* HAMMER_EFFECT_EVENT = "HammerEffect";

  void HammerEffect();
  void OnAnimationEvent(const std::string& name) override;
};

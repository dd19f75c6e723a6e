#pragma once
// On an animated course object (a hammer): its animation's "HammerEffect" event asks for a
// hammer strike effect where the object's parent stands (the strike point on the floor). No
// code calls it; the clip names it.
#include <string>

#include "engine/core/component.h"

#if __has_include("engine/anim/animation_event_receiver.h")
#include "engine/anim/animation_event_receiver.h"
#define SLIDERUN_HAS_ANIMATION_EVENTS 1
#endif

class ExecEffectComponent : public engine::Component
#ifdef SLIDERUN_HAS_ANIMATION_EVENTS
    ,
                            public engine::AnimationEventReceiver
#endif
{
 public:
  static constexpr const char* HAMMER_EFFECT_EVENT = "HammerEffect";

  void HammerEffect();
  void OnAnimationEvent(const std::string& name)
#ifdef SLIDERUN_HAS_ANIMATION_EVENTS
      override
#endif
      ;
};

#pragma once
// Implemented by components that react to a clip's named events (a hammer's swing asking for its
// impact effect). The Animator calls every such component on its own object, in component order,
// when the playing state passes the event's time.
#include <string>

namespace engine {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

}  // namespace engine

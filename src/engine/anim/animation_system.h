#pragma once
// The world's animation step: after the frame's updates and deferred destruction, every enabled
// Animator on an active object advances by the frame time and writes its pose. Runs headless too
// (coins and screens read normalised time). Particles come after it, rendering after both.
#include <cstddef>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

class Animator;
class World;

class AnimationSystem : public Subsystem {
 public:
  // The world's animation system, created on first use.
  static AnimationSystem& Of(World& world);
  static AnimationSystem* Find(const World& world);

  FramePlace place() const override { return FramePlace::kAnimation; }
  void PostFrame(World& world, const FrameTime& time) override;
  // Advances every registered animator by `dt` seconds (the post-frame step passes the frame
  // time; benchmarks call it directly).
  void Advance(float dt);

  void Add(Animator* animator);
  void Remove(Animator* animator);
  size_t animatorCount() const { return animators_.size() - removed_; }

 private:
  std::vector<Animator*> animators_;  // in order of enabling; null where removed
  size_t removed_ = 0;
  bool advancing_ = false;
};

}  // namespace engine

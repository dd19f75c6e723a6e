/*
 * Steps the world's registered animators once a frame and keeps their list steady meanwhile. Event
 * handlers may enable or disable animators during a step: new ones are appended beyond the counted
 * range, and removed ones leave a null that is swept out after the loop.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(World& world) {
  if (AnimationSystem* found = world.GetSubsystem<AnimationSystem>()) return *found;
  return *world.AddSubsystem(std::make_unique<AnimationSystem>());
}

AnimationSystem* AnimationSystem::Find(const World& world) {
  return world.GetSubsystem<AnimationSystem>();
}

void AnimationSystem::PostFrame(World& world, const FrameTime& time) {
  Advance(time.deltaTime);
}

void AnimationSystem::Advance(float dt) {
  advancing_ = true;
  // Animators enabled by an event handler start with the next step.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    // The entry is read afresh each round, since an addition during the step may move the vector's
    // storage.
    if (Animator* a = animators_[i]) a->Advance(dt);
  }
  advancing_ = false;
  if (removed_ > 0) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    removed_ = 0;
  }
}

void AnimationSystem::Add(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) {
    animators_.push_back(animator);
  }
}

void AnimationSystem::Remove(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  // Erasing during the step would shift later entries down and make the loop skip one.
  if (advancing_) {
    *it = nullptr;
    ++removed_;
  } else {
    animators_.erase(it);
  }
}

}  // namespace engine

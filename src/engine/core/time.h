#pragma once
// Game time: the frame's time step (fixed at 1/30 s in headless runs), the fixed physics step
// of 0.02 s driven from an accumulator, and the frame count. Each World has its own Clock
// (World::clock()), so two Worlds stepping side by side keep their own time.
#include <cstdint>

namespace engine {

// The steps every clock uses.
struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kHeadlessDeltaTime = 1.0f / 30.0f;
};

class Clock {
 public:
  // The time step of the current frame in seconds (scaled).
  float deltaTime() const { return delta_; }
  // Inside FixedUpdate and physics: the fixed step.
  static constexpr float fixedDeltaTime() { return Time::kFixedDeltaTime; }
  // Seconds of game time since the start.
  double time() const { return elapsed_; }
  int64_t frameCount() const { return frames_; }
  float timeScale() const { return scale_; }
  void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

  // Driven by the world's frame loop. The trace's lines carry the frame of the clock that last
  // began one (or was reset).
  void BeginFrame(float unscaledDelta);
  // How many fixed steps this frame owes; takes them from the accumulator.
  int ConsumeFixedSteps();
  // The part of a fixed step left in the accumulator, in [0, 1).
  float fixedStepFraction() const;
  void Reset();

 private:
  float delta_ = 0;
  float scale_ = 1;
  double elapsed_ = 0;
  double accumulator_ = 0;
  int64_t frames_ = 0;
};

}  // namespace engine

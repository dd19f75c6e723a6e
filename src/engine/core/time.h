#pragma once
// Game time: the frame's time step (fixed at 1/30 s in headless runs), the fixed physics step
// of 0.02 s driven from an accumulator, and the frame count.
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kHeadlessDeltaTime = 1.0f / 30.0f;

  // The time step of the current frame in seconds (scaled).
  static float deltaTime();
  // Inside FixedUpdate and physics: the fixed step.
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  // Seconds of game time since the start.
  static double time();
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);

  // Driven by the world's frame loop.
  static void BeginFrame(float unscaledDelta);
  // How many fixed steps this frame owes; takes them from the accumulator.
  static int ConsumeFixedSteps();
  // The part of a fixed step left in the accumulator, in [0, 1).
  static float fixedStepFraction();
  static void Reset();
};

}  // namespace engine

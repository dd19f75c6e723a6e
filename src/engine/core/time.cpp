#include "engine/core/time.h"

#include <cmath>

namespace engine {
namespace {

struct TimeState {
  float delta = 0;
  float scale = 1;
  double elapsed = 0;
  double accumulator = 0;
  int64_t frames = 0;
};

TimeState& State() {
  static TimeState state;
  return state;
}

// At most this many physics steps per frame, so a long hitch does not spiral.
constexpr int kMaxStepsPerFrame = 8;

}  // namespace

float Time::deltaTime() {
  return State().delta;
}
double Time::time() {
  return State().elapsed;
}
int64_t Time::frameCount() {
  return State().frames;
}
float Time::timeScale() {
  return State().scale;
}
void Time::SetTimeScale(float scale) {
  State().scale = scale < 0 ? 0 : scale;
}

void Time::BeginFrame(float unscaledDelta) {
  TimeState& s = State();
  s.delta = unscaledDelta * s.scale;
  s.elapsed += s.delta;
  s.accumulator += s.delta;
  ++s.frames;
}

int Time::ConsumeFixedSteps() {
  TimeState& s = State();
  int steps = 0;
  // A small tolerance so 1/30 s frames give the steady 1,2,1,2 pattern without float drift.
  while (s.accumulator + 1e-9 >= kFixedDeltaTime && steps < kMaxStepsPerFrame) {
    s.accumulator -= kFixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxStepsPerFrame) s.accumulator = 0;
  return steps;
}

float Time::fixedStepFraction() {
  const double fraction = State().accumulator / kFixedDeltaTime;
  return fraction <= 0   ? 0.0f
         : fraction >= 1 ? std::nextafter(1.0f, 0.0f)
                         : static_cast<float>(fraction);
}

void Time::Reset() {
  State() = TimeState{};
}

}  // namespace engine

#include "engine/core/time.h"

#include <cmath>

#include "engine/core/trace.h"

namespace engine {
namespace {

// At most this many physics steps per frame, so a long hitch does not spiral.
constexpr int kMaxStepsPerFrame = 8;

}  // namespace

void Clock::BeginFrame(float unscaledDelta) {
  delta_ = unscaledDelta * scale_;
  elapsed_ += delta_;
  accumulator_ += delta_;
  ++frames_;
  Trace::SetFrame(frames_);
}

int Clock::ConsumeFixedSteps() {
  int steps = 0;
  // A small tolerance so 1/30 s frames give the steady 1,2,1,2 pattern without float drift.
  while (accumulator_ + 1e-9 >= Time::kFixedDeltaTime && steps < kMaxStepsPerFrame) {
    accumulator_ -= Time::kFixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxStepsPerFrame) accumulator_ = 0;
  return steps;
}

void Clock::Reset() {
  *this = Clock{};
  Trace::SetFrame(0);
}

float Clock::fixedStepFraction() const {
  const double fraction = accumulator_ / Time::kFixedDeltaTime;
  return fraction <= 0   ? 0.0f
         : fraction >= 1 ? std::nextafter(1.0f, 0.0f)
                         : static_cast<float>(fraction);
}

}  // namespace engine

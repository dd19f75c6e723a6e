#include "engine/host/frame_clock.h"

#include <thread>

#include "engine/core/time.h"

namespace engine {

float FrameClock::Step() {
  return Time::kHeadlessDeltaTime;
}

PacedClock::TimeSource PacedClock::RealTime() {
  return {[] { return Clock::now(); },
          [](Clock::time_point t) { std::this_thread::sleep_until(t); }};
}

PacedClock::PacedClock(double framesPerSecond, TimeSource source)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / framesPerSecond))),
      source_(std::move(source)) {}

void PacedClock::WaitForFrame() {
  const Clock::time_point now = source_.now();
  began_ = now;
  if (!started_) {
    started_ = true;
    next_ = now;
    return;
  }
  next_ += period_;
  if (now >= next_) {
    // Late by less than a frame: start at once and keep the schedule, so jitter evens out.
    // Late by a frame or more: start the schedule again from now rather than run a burst of
    // frames to catch up.
    if (now - next_ >= period_) next_ = now;
    return;
  }
  source_.sleepUntil(next_);
  began_ = next_;  // woken at the schedule (give or take the sleep's own slack)
}

}  // namespace engine

#include "engine/host/frame_clock.h"

#include <thread>

#include "engine/core/time.h"

namespace engine {
namespace {

// A sleep that wakes this little before its step is due counts as on time (seconds).
constexpr double kSleepSlack = 0.0005;

}  // namespace

float FrameClock::Step() {
  return Time::kHeadlessDeltaTime;
}

PacedClock::TimeSource PacedClock::RealTime() {
  return {[] { return Clock::now(); },
          [](Clock::time_point t) { std::this_thread::sleep_until(t); }};
}

PacedClock::PacedClock(double framesPerSecond, TimeSource source)
    : source_(std::move(source)), schedule_(1.0 / framesPerSecond, kSleepSlack) {}

double PacedClock::SecondsAt(Clock::time_point t) const {
  return std::chrono::duration<double>(t - origin_).count();
}

PacedClock::Clock::time_point PacedClock::TimeAt(double seconds) const {
  return origin_ +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool PacedClock::WaitForFrame() {
  if (queued_ == 0) {
    Clock::time_point now = source_.now();
    if (!started_) {
      started_ = true;
      origin_ = now;
    }
    queued_ = schedule_.Due(SecondsAt(now));
    if (queued_ == 0) {
      // Early: sleep until the step is due (give or take the sleep's own slack).
      const Clock::time_point due = TimeAt(schedule_.nextDue());
      source_.sleepUntil(due);
      now = std::max(source_.now(), due);
      queued_ = schedule_.Due(SecondsAt(now));
    }
    began_ = now;
  }
  --queued_;
  return queued_ == 0;
}

}  // namespace engine

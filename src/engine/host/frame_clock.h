#pragma once
// When the next frame may start, and whether it is drawn. Every frame advances the game by
// exactly one step of 1/30 s, whatever the clock: a headless clock runs frames flat out and draws
// each; a paced clock holds game time to real time, and when drawing runs slower than 30 frames a
// second it runs the steps real time asks for undrawn before the next drawn one (StepSchedule,
// with its cap: past it the game slows rather than spirals).
#include <chrono>
#include <functional>

#include "engine/host/step_schedule.h"

namespace engine {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The game time one frame advances, in seconds.
  static float Step();
  // Called before every frame; returns when the frame may start: true when it is drawn, false
  // when it only steps the game (another step is due before the next draw).
  virtual bool WaitForFrame() = 0;
};

class HeadlessClock : public FrameClock {
 public:
  bool WaitForFrame() override { return true; }
};

// Draws what its owner says: the browser's animation frames decide, a frame at a time.
class ToldClock : public FrameClock {
 public:
  void Tell(bool drawn) { drawn_ = drawn; }
  bool WaitForFrame() override { return drawn_; }

 private:
  bool drawn_ = true;
};

class PacedClock : public FrameClock {
 public:
  using Clock = std::chrono::steady_clock;
  // Real time, or a fake one in tests.
  struct TimeSource {
    std::function<Clock::time_point()> now;
    std::function<void(Clock::time_point)> sleepUntil;
  };
  static TimeSource RealTime();

  explicit PacedClock(double framesPerSecond = 30, TimeSource source = RealTime());
  bool WaitForFrame() override;
  // When the drawn frame now under way began (its first step's start): its work, catching-up
  // steps included, is measured from here.
  Clock::time_point frameBegan() const { return began_; }

 private:
  double SecondsAt(Clock::time_point t) const;
  Clock::time_point TimeAt(double seconds) const;

  TimeSource source_;
  StepSchedule schedule_;
  Clock::time_point origin_{};
  Clock::time_point began_{};
  bool started_ = false;
  int queued_ = 0;  // steps of the current batch still to run, its drawn one last
};

}  // namespace engine

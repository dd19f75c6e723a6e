#pragma once
// When the next frame may start. Every frame advances the game by exactly one step of 1/30 s,
// whatever the clock: a headless clock runs frames flat out, a paced clock holds real time at the
// game's 30 frames per second. A frame that runs long is not caught up with shorter or extra
// steps: the game slows for a moment instead (no tunnelling after a dragged window).
#include <chrono>
#include <functional>

namespace engine {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The game time one frame advances, in seconds.
  static float Step();
  // Called before every frame; returns when the frame may start.
  virtual void WaitForFrame() = 0;
};

class HeadlessClock : public FrameClock {
 public:
  void WaitForFrame() override {}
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
  void WaitForFrame() override;
  // The start time the last WaitForFrame gave (tests, frame timing).
  Clock::time_point frameStart() const { return next_; }
  // When the last WaitForFrame returned: the frame's work is measured from here.
  Clock::time_point frameBegan() const { return began_; }

 private:
  Clock::duration period_;
  TimeSource source_;
  Clock::time_point next_{};
  Clock::time_point began_{};
  bool started_ = false;
};

}  // namespace engine

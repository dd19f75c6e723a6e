#pragma once
// The loop every host runs: wait for the clock, take the frame's input, run the frame by one
// fixed step, then let the host present it (or not: a frame the clock leaves undrawn only steps
// the game).
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class World;
class FrameClock;
class InputSource;
class InputSink;

struct FrameLoop {
  World& world;
  FrameClock& clock;
  InputSource& input;
  InputSink& sink;
  std::optional<int64_t> frameLimit;  // none: until the input source asks to quit
  // Present, screenshots; returns true to end the session here. May be empty.
  std::function<bool(int64_t frame)> afterFrame;
  // Before the frame's step, with the clock's word on whether it is drawn. May be empty.
  std::function<void(int64_t frame, bool drawn)> beforeFrame;
};

// The loop one frame at a time, for hosts whose frames are called from outside (a browser calls
// one per animation frame). Step runs the next frame; false when the session has ended (and
// then no frame ran).
class FrameStepper {
 public:
  explicit FrameStepper(const FrameLoop& loop) : loop_(loop) {}
  bool Step();
  int64_t ran() const { return ran_; }

 private:
  const FrameLoop& loop_;
  int64_t ran_ = 0;
  bool ended_ = false;
};

// Runs frames 1, 2, ... until the limit, the input source's quit, the observer's end or a stop
// signal (the executable installs the handlers first thing); returns how many ran.
int64_t RunFrames(const FrameLoop& loop);

}  // namespace engine

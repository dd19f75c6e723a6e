#pragma once
// The bot's one finger: presses, drags and lifts planned for coming frames, handed to the host's
// input sink frame by frame like a person's touches.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/pointer_input.h"

namespace engine {
class InputSink;
}

namespace autoplay {

class Finger {
 public:
  // Presses at `at` in frame `down` and lifts there in frame `up` (after `down`).
  void Tap(engine::Vec2 at, int64_t down, int64_t up);
  void Press(engine::Vec2 at, int64_t frame);
  // Moves the finger (while down) in `frame`.
  void Move(engine::Vec2 to, int64_t frame);
  void Lift(int64_t frame);

  // Hands the events planned for `frame` to the sink.
  void Feed(int64_t frame, engine::InputSink& sink);
  // Whether the finger is down after the events planned so far.
  bool down() const { return down_; }
  // Whether events are still planned after `frame`.
  bool busyAfter(int64_t frame) const;
  // Where the finger was last put.
  engine::Vec2 position() const { return position_; }

 private:
  void Plan(int64_t frame, engine::PointerPhase phase, engine::Vec2 at);

  std::map<int64_t, std::vector<engine::PointerEvent>> planned_;
  bool down_ = false;
  engine::Vec2 position_{0};
};

}  // namespace autoplay

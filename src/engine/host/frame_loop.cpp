#include "engine/host/frame_loop.h"

#include "engine/core/world.h"
#include "engine/host/frame_clock.h"
#include "engine/host/input_source.h"
#include "engine/host/stop_signal.h"
#include "engine/input/pointer_input.h"

namespace engine {

bool FrameStepper::Step() {
  if (ended_) return false;
  const int64_t frame = ran_ + 1;
  // Ctrl-C or a polite kill ends the run between two frames.
  ended_ = (loop_.frameLimit && frame > *loop_.frameLimit) || PendingStopSignal();
  if (ended_) return false;
  const bool drawn = loop_.clock.WaitForFrame();
  loop_.input.Feed(frame, loop_.sink);
  ended_ = loop_.input.quitRequested();
  if (ended_) return false;
  if (loop_.beforeFrame) loop_.beforeFrame(frame, drawn);
  loop_.world.RunFrame(FrameClock::Step());
  ran_ = frame;
  ended_ = loop_.afterFrame && loop_.afterFrame(frame);
  // A script line that tapped nothing makes the rest of the script meaningless.
  const auto* pointer = loop_.world.GetSubsystem<PointerInput>();
  if (pointer && !pointer->scriptFailure().empty()) ended_ = true;
  return true;
}

int64_t RunFrames(const FrameLoop& loop) {
  FrameStepper stepper(loop);
  while (stepper.Step()) {
  }
  return stepper.ran();
}

}  // namespace engine

#include "engine/host/frame_loop.h"

#include "engine/core/world.h"
#include "engine/host/frame_clock.h"
#include "engine/host/input_source.h"
#include "engine/host/stop_signal.h"

namespace engine {

int64_t RunFrames(const FrameLoop& loop) {
  int64_t ran = 0;
  for (int64_t frame = 1; !loop.frameLimit || frame <= *loop.frameLimit; ++frame) {
    // Ctrl-C or a polite kill ends the run between two frames.
    if (PendingStopSignal()) break;
    loop.clock.WaitForFrame();
    loop.input.Feed(frame, loop.sink);
    if (loop.input.quitRequested()) break;
    loop.world.RunFrame(FrameClock::Step());
    ran = frame;
    if (loop.afterFrame && loop.afterFrame(frame)) break;
  }
  return ran;
}

}  // namespace engine

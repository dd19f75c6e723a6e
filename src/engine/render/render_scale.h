#pragma once
// Chooses the 3D view's render scale from the frame's own work: the time the game and the
// renderer spent on a frame before the frame clock paced it (from the frame's start to the end of
// its swap), never the paced 33.3 ms between two frames. When most frames of the last two seconds
// did not fit the 30 fps budget the scale goes down a step; when nearly every frame of the last
// three seconds left room for one more step it goes up again. A few late frames scattered among
// quick ones change nothing, and a pause (a dragged window, a breakpoint) counts as no frame.
#include <array>
#include <cstddef>

namespace engine {

class RenderScaleGovernor {
 public:
  static constexpr float kMinScale = 0.5f;
  static constexpr float kStep = 0.1f;
  static constexpr double kBudget = 1.0 / 30;  // seconds of work a frame may take
  // Work that leaves room for a step up: the pixels grow by at most (0.6 / 0.5)² = 1.44, so a
  // frame of 20 ms stays within the budget after it (seconds).
  static constexpr double kRoomy = 0.02;
  static constexpr double kPause = 0.5;       // seconds; longer is no frame of the game's
  static constexpr size_t kLowerFrames = 60;  // two seconds of frames decide a step down
  static constexpr size_t kRaiseFrames = 90;  // three seconds decide a step up

  // `workSeconds`: this frame's work before pacing. Returns the scale for the next frame.
  float Update(float scale, double workSeconds);
  // The median work of the frames seen since the last change (seconds; 0 before any).
  double MedianWork() const;

 private:
  // The part of the last `frames` frames that took longer than this (seconds).
  double Quantile(size_t frames, double part) const;
  void Forget() { count_ = 0; }

  std::array<float, kRaiseFrames> work_{};  // a ring of the latest frames' work, seconds
  size_t next_ = 0;
  size_t count_ = 0;
};

}  // namespace engine

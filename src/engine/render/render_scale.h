#pragma once
// Chooses the drawing's quality step from the frame's own work: the time the game and the
// renderer spent on a frame before the frame clock paced it (from the frame's start to the end of
// its swap), never the paced 33.3 ms between two frames. When most frames of the last two seconds
// did not fit the 30 fps budget the quality goes down a step of the ladder; when nearly every
// frame of the last three seconds would still fit after a step up it goes up again. A few late
// frames scattered among quick ones change nothing, and a pause (a dragged window, a breakpoint)
// counts as no frame.
//
// The ladder gives up the effects first (blob shadows for the shadow map, smaller dust), then
// resolution in jumps that pay for the stretch to the window (1 straight to 0.7, then 0.5).
#include <array>
#include <cstddef>

namespace engine {

struct QualityStep {
  float scale;         // of the 3D view; the interface stays at full resolution
  float particleSize;  // drawn edge of every particle, times its own
  int shadowMap;       // edge of the shadow map in texels; 0: blob shadows (blob_shadows.h)
  float cost;          // frame work relative to the top step (BM_RenderLadder, race frame)
};

inline constexpr std::array<QualityStep, 4> kQualityLadder{{
    {1.0f, 1.0f, 1024, 1.0f},
    {1.0f, 0.75f, 0, 0.57f},
    {0.7f, 0.75f, 0, 0.52f},
    {0.5f, 0.75f, 0, 0.40f},
}};

class RenderScaleGovernor {
 public:
  static constexpr int kLowest = static_cast<int>(kQualityLadder.size()) - 1;
  static constexpr double kBudget = 1.0 / 30;  // seconds of work a frame may take
  // A step up must fit this part of the budget: frames jitter, and a step that flips back and
  // forth (the shadows changing their look) is worse than one that stays.
  static constexpr double kHeadroom = 0.8;
  static constexpr double kPause = 0.5;       // seconds; longer is no frame of the game's
  static constexpr size_t kLowerFrames = 60;  // two seconds of frames decide a step down
  static constexpr size_t kRaiseFrames = 90;  // three seconds decide a step up

  // `workSeconds`: this frame's work before pacing at ladder step `step` (0 the top). Returns the
  // step for the next frame.
  int Update(int step, double workSeconds);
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

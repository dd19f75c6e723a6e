#pragma once
// Chooses the 3D view's render scale from how long frames take: a second of frames slower than
// the 30 fps budget lowers it a step, three seconds of quick frames raise it again. A pause (a
// dragged window, a breakpoint) counts as neither.
namespace engine {

class RenderScaleGovernor {
 public:
  static constexpr float kMinScale = 0.5f;
  static constexpr float kStep = 0.1f;
  static constexpr double kSlowFrame = 1.0 / 28;   // seconds
  static constexpr double kQuickFrame = 1.0 / 45;  // seconds

  // `frameSeconds`: time since the previous frame. Returns the scale for this frame.
  float Update(float scale, double frameSeconds);

 private:
  double slowTime_ = 0;
  double quickTime_ = 0;
};

}  // namespace engine

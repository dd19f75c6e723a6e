#include "engine/host/frame_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// The first step of the quality ladder whose 3D view fits `pixels` (its last when none does).
int QualityStepWithin(int64_t pixels, int width, int height) {
  const double drawn = static_cast<double>(width) * height;
  for (int step = 0; step < RenderScaleGovernor::kLowest; ++step) {
    const double scale = kQualityLadder[step].scale;
    if (drawn * scale * scale <= static_cast<double>(pixels)) return step;
  }
  return RenderScaleGovernor::kLowest;
}

// The game's renderer, joined to the world's frame at its render place.
class SceneRenderer : public FrameRenderer {
 public:
  SceneRenderer(bool reproducible, int qualityStep)
      : reproducible_(reproducible), qualityStep_(qualityStep) {}

  bool Attach(World& world, int width, int height) override {
    auto system = std::make_unique<RenderSystem>();
    // A render scale that follows the frame time would make screenshots depend on the machine.
    if (reproducible_) system->SetAutoRenderScale(false);
    if (qualityStep_ >= 0) system->SetQualityStep(qualityStep_);
    // A window shows its first screen before the 3D view's programs have compiled; offscreen
    // frames are pictures of the game and draw whole from the first.
    system->SetSplashFirstFrame(!reproducible_);
    if (!system->Init(width, height)) return false;
    system_ = world.AddSubsystem(std::move(system));
    world_ = &world;
    return true;
  }
  bool DrawBackground() override {
    return system_ && !reproducible_ && system_->DrawBackground(*world_);
  }
  bool lastFrameWhole() const override { return !system_ || !system_->stats().splash; }
  void SetViewport(int width, int height) override {
    if (system_) system_->SetViewport(width, height);
  }
  void SetFrameDrawn(bool drawn) override {
    if (system_) system_->SetFrameDrawn(drawn);
  }
  bool WriteScreenshot(const std::string& path) override {
    return system_ && system_->WriteScreenshot(path);
  }
  double lastDrawSeconds() const override {
    return system_ ? system_->stats().wallMilliseconds / 1000 : -1;
  }
  int StartWithinPixels(int64_t pixels, int width, int height) override {
    if (!system_ || reproducible_ || qualityStep_ >= 0) return system_ ? system_->qualityStep() : 0;
    system_->SetQualityStep(QualityStepWithin(pixels, width, height));
    return system_->qualityStep();
  }
  void FrameWorked(double seconds) override {
    if (system_) system_->ReportFrameWork(seconds);
  }

 private:
  bool reproducible_;
  int qualityStep_;
  RenderSystem* system_ = nullptr;  // owned by the world
  World* world_ = nullptr;
};

}  // namespace

std::unique_ptr<FrameRenderer> MakeFrameRenderer(bool reproducible, int qualityStep) {
  return std::make_unique<SceneRenderer>(reproducible, qualityStep);
}

}  // namespace engine

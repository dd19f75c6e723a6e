#include "engine/host/frame_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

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
    return true;
  }
  void SetViewport(int width, int height) override {
    if (system_) system_->SetViewport(width, height);
  }
  bool WriteScreenshot(const std::string& path) override {
    return system_ && system_->WriteScreenshot(path);
  }
  double lastDrawSeconds() const override {
    return system_ ? system_->stats().wallMilliseconds / 1000 : -1;
  }
  void FrameWorked(double seconds) override {
    if (system_) system_->ReportFrameWork(seconds);
  }

 private:
  bool reproducible_;
  int qualityStep_;
  RenderSystem* system_ = nullptr;  // owned by the world
};

}  // namespace

std::unique_ptr<FrameRenderer> MakeFrameRenderer(bool reproducible, int qualityStep) {
  return std::make_unique<SceneRenderer>(reproducible, qualityStep);
}

}  // namespace engine

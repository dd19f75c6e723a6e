#include "engine/host/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// The largest of the governor's scales (1, 0.9, ... its least) that fits `pixels`.
float ScaleWithin(int64_t pixels, int width, int height) {
  const double drawn = std::max(1.0, static_cast<double>(width) * height);
  const double fits = std::sqrt(static_cast<double>(pixels) / drawn);
  const double steps = std::ceil((1 - fits) / RenderScaleGovernor::kStep - 1e-6);
  const double scale = 1 - std::max(0.0, steps) * RenderScaleGovernor::kStep;
  return std::max(RenderScaleGovernor::kMinScale, static_cast<float>(scale));
}

// The game's renderer, joined to the world's frame at its render place.
class SceneRenderer : public FrameRenderer {
 public:
  explicit SceneRenderer(bool reproducible) : reproducible_(reproducible) {}

  bool Attach(World& world, int width, int height) override {
    auto system = std::make_unique<RenderSystem>();
    // A render scale that follows the frame time would make screenshots depend on the machine.
    if (reproducible_) system->SetAutoRenderScale(false);
    if (!system->Init(width, height)) return false;
    system_ = world.AddSubsystem(std::move(system));
    return true;
  }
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
  float StartWithinPixels(int64_t pixels, int width, int height) override {
    if (!system_ || reproducible_) return 1;
    system_->SetRenderScale(ScaleWithin(pixels, width, height));
    return system_->renderScale();
  }
  void FrameWorked(double seconds) override {
    if (system_) system_->ReportFrameWork(seconds);
  }

 private:
  bool reproducible_;
  RenderSystem* system_ = nullptr;  // owned by the world
};

}  // namespace

std::unique_ptr<FrameRenderer> MakeFrameRenderer(bool reproducible) {
  return std::make_unique<SceneRenderer>(reproducible);
}

}  // namespace engine

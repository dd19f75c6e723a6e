#include "engine/render/render_system.h"

#include "engine/core/log.h"

namespace engine {

struct RenderSystem::Impl {
  RenderStats stats;
  bool ready = false;
  float scale = 1;
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}
RenderSystem::~RenderSystem() = default;
bool RenderSystem::Init(int, int) {
  Log::Error("RenderSystem: the renderer is not built yet");
  return false;
}
bool RenderSystem::ready() const { return impl_->ready; }
void RenderSystem::SetViewport(int, int) {}
void RenderSystem::SubmitParticles(const std::vector<ParticleQuad>&) {}
void RenderSystem::SubmitUiLayer(UiLayer) {}
void RenderSystem::Render(World&) {}
void RenderSystem::PostFrame(World& world) { Render(world); }
bool RenderSystem::ReadPixels(std::vector<uint8_t>&, int&, int&) { return false; }
bool RenderSystem::WriteScreenshot(const std::string&) { return false; }
void RenderSystem::SetRenderScale(float s) { impl_->scale = s; }
float RenderSystem::renderScale() const { return impl_->scale; }
void RenderSystem::SetAutoRenderScale(bool) {}
void RenderSystem::SetShadowsEnabled(bool) {}
void RenderSystem::SetShadowMapSize(int) {}
void RenderSystem::OverrideLitShaderForTest(std::string) {}
bool RenderSystem::usingUnlitFallback() const { return false; }
const RenderStats& RenderSystem::stats() const { return impl_->stats; }

}  // namespace engine

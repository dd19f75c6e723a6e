// Drawing a race-like frame at the phone's 720 x 1280: 300 boxes (floor, walls, obstacles,
// coins), 5 skinned racers, 200 dust particles and 30 UI quads of the race screen with text-like
// glyphs, through llvmpipe in an offscreen context (run with LP_NUM_THREADS=2 for a two-core
// phone or CI machine). BM_RenderFrame waits for the frame to finish (glFinish), so its time is
// the whole frame; the "own_cpu_ms" counter is the game's own work building it (culling,
// batching, quad vertices), outside the GL driver. BM_CollectDraws times that work alone,
// without GL. SLIDERUN_RENDER_SHOT=PATH writes the first frame as a PNG.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/host/engine_components.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "support/build_paths.h"
#include "support/gl_test_context.h"
#include "support/render_scenes.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

class FixtureRoot {
 public:
  FixtureRoot() : previous_(engine::Resources::Root()) {
    engine::RegisterEngineComponents();
    engine::Resources::SetRoot(SLIDERUN_FIXTURES_DIR);
  }
  ~FixtureRoot() { engine::Resources::SetRoot(previous_); }

 private:
  std::string previous_;
};

void BM_RenderFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  FixtureRoot root;
  test::GlTestContext context(kWidth, kHeight);
  if (!context.ok()) {
    state.SkipWithError(context.why().c_str());
    return;
  }
  engine::RenderSystem renderer;
  if (!renderer.Init(kWidth, kHeight)) {
    state.SkipWithError("renderer did not start");
    return;
  }
  renderer.SetAutoRenderScale(false);
  renderer.SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
  engine::World world;
  test::ComposedScene scene = test::BuildRaceScene(world, {}, kWidth, kHeight);
  double ownMs = 0;
  int frame = 0;
  for (auto _ : state) {
    test::AnimateRaceScene(scene, frame++);
    for (const auto& layer : scene.layers) renderer.SubmitUiLayer(layer);
    renderer.SubmitParticles(scene.particles);
    renderer.Render(world);
    glFinish();
    ownMs += renderer.stats().cpuMilliseconds;
    if (frame == 1 && std::getenv("SLIDERUN_RENDER_SHOT")) {
      // The benchmark's frame as a picture (docs/screenshots).
      renderer.WriteScreenshot(std::getenv("SLIDERUN_RENDER_SHOT"));
    }
  }
  const auto& stats = renderer.stats();
  state.counters["own_cpu_ms"] = ownMs / std::max(frame, 1);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draws"] = stats.shadowDrawCalls;
  state.counters["drawn"] = stats.renderersDrawn;
  state.counters["culled"] = stats.renderersCulled;
}
// Render scale in percent: full, and the lowest step the automatic scale goes to.
BENCHMARK(BM_RenderFrame)->Arg(100)->Arg(70)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CollectDraws(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  FixtureRoot root;
  engine::World world;
  test::ComposedScene scene = test::BuildRaceScene(world, {}, kWidth, kHeight);
  engine::Camera* camera = engine::Camera::Main(world);
  const engine::Mat4 viewProj =
      camera->ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera->ViewMatrix();
  const engine::Frustum frustum = engine::Frustum::FromMatrix(viewProj);
  const auto& t = camera->gameObject().transform();
  engine::DrawList draws;
  int frame = 0;
  for (auto _ : state) {
    test::AnimateRaceScene(scene, frame++);
    engine::CollectDraws(world, {frustum, t.position(), t.forward(), &frustum}, draws);
    benchmark::DoNotOptimize(draws.opaque.data());
  }
  state.counters["batches"] = static_cast<double>(draws.opaque.size());
}
BENCHMARK(BM_CollectDraws)->Unit(benchmark::kMicrosecond);

}  // namespace

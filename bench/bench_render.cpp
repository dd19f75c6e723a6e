// Drawing a race-like frame at the phone's 720 x 1280: 300 boxes (floor, walls, obstacles,
// coins), 5 skinned racers, 200 dust particles and 30 UI quads of the race screen with text-like
// glyphs, through llvmpipe in an offscreen context (run with LP_NUM_THREADS=2 for a two-core
// phone or CI machine). BM_RenderFrame waits for the frame to finish (glFinish), so its time is
// the whole frame; the "own_cpu_ms" counter is the game's own work building it (culling,
// batching, quad vertices), outside the GL driver. BM_CollectDraws times that work alone,
// without GL. The "cpu_ms" counter is the process's CPU time per frame over all of llvmpipe's
// threads: a figure the machine's load moves far less than the real time. On a busy machine
// LP_NUM_THREADS=0 (llvmpipe draws on the calling thread) makes the real time the frame's whole
// work, steady to a few per cent where two threads' real time swings by a third: the figure for
// A/B comparisons of a change, with two threads for the frame time itself.
// BM_RenderParts draws the race frame at full scale with some of its parts left out (the
// particle, shadow and interface split). SLIDERUN_RENDER_SHOT=PATH writes the first frame as a PNG.
// BM_RenderInterface draws the game's own screens' interface (its prefabs) without a 3D view.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <valgrind/callgrind.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "support/build_paths.h"
#include "support/gl_test_context.h"
#include "support/render_scenes.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

class FixtureRoot {
 public:
  explicit FixtureRoot(const std::string& root = SLIDERUN_FIXTURES_DIR)
      : previous_(engine::Resources::Root()) {
    engine::RegisterEngineComponents();
    engine::Resources::SetRoot(root);
  }
  ~FixtureRoot() { engine::Resources::SetRoot(previous_); }

 private:
  std::string previous_;
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Which parts of the race frame a run draws.
enum Parts { kParticles = 1, kShadows = 2, kInterface = 4, kAll = 7 };

enum Screen { kRace = 0, kTitle = 1, kResult = 2 };

test::ComposedScene Build(engine::World& world, int screen) {
  switch (screen) {
    case kTitle:
      return test::BuildTitleScene(world, kWidth, kHeight);
    case kResult:
      return test::BuildResultScene(world, kWidth, kHeight);
    default:
      return test::BuildRaceScene(world, {}, kWidth, kHeight);
  }
}

// `step` < 0: full quality at `scale`; else that step of the quality ladder.
void DrawFrames(benchmark::State& state, int screen, float scale, int step, int parts) {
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
  if (step >= 0) {
    renderer.SetQualityStep(step);
  } else {
    renderer.SetRenderScale(scale);
  }
  renderer.SetShadowsEnabled((parts & kShadows) != 0);
  engine::World world;
  test::ComposedScene scene = Build(world, screen);
  int frame = 0;
  auto draw = [&] {
    test::AnimateRaceScene(scene, frame++);
    if (parts & kInterface) {
      for (const auto& layer : scene.layers) renderer.SubmitUiLayer(layer);
    }
    if (parts & kParticles) renderer.SubmitParticles(scene.particles);
    renderer.Render(world);
    glFinish();
  };
  // Two frames first: the programs compile and the textures upload outside the timing.
  draw();
  draw();
  frame = 0;
  double ownMs = 0;
  const double cpuStart = ProcessCpuMs();
  // Under callgrind (bench/render_frame_instructions.sh) only the timed frames are counted, on
  // every thread: the figure the machine's load does not move.
  // SLIDERUN_RENDER_FRAMES=N draws N frames per timed iteration (for those counts).
  const char* repeatText = std::getenv("SLIDERUN_RENDER_FRAMES");
  const int repeat = repeatText ? std::max(1, std::atoi(repeatText)) : 1;
  CALLGRIND_START_INSTRUMENTATION;
  for (auto _ : state) {
    for (int i = 0; i < repeat; ++i) draw();
    ownMs += renderer.stats().cpuMilliseconds;
    if (frame == 1 && std::getenv("SLIDERUN_RENDER_SHOT")) {
      // The benchmark's frame as a picture (docs/screenshots).
      renderer.WriteScreenshot(std::getenv("SLIDERUN_RENDER_SHOT"));
    }
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / std::max(frame, 1);
  const auto& stats = renderer.stats();
  state.counters["own_cpu_ms"] = ownMs / std::max(frame, 1);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draws"] = stats.shadowDrawCalls;
  state.counters["drawn"] = stats.renderersDrawn;
  state.counters["culled"] = stats.renderersCulled;
}
void BM_RenderFrame(benchmark::State& state) {
  DrawFrames(state, kRace, static_cast<float>(state.range(0)) / 100.0f, -1, kAll);
}
// Render scale in percent: full, and the lowest step the automatic scale goes to.
BENCHMARK(BM_RenderFrame)->Arg(100)->Arg(70)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts drawn (a sum of Parts): all, each one left out, none of the three.
void BM_RenderParts(benchmark::State& state) {
  DrawFrames(state, kRace, 1, -1, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RenderParts)
    ->Arg(kAll)
    ->Arg(kAll - kParticles)
    ->Arg(kAll - kShadows)
    ->Arg(kAll - kInterface)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each screen (race 0, title 1, result 2) at each step of the quality ladder.
void BM_RenderLadder(benchmark::State& state) {
  DrawFrames(state, static_cast<int>(state.range(0)), 1, static_cast<int>(state.range(1)), kAll);
  state.counters["scale"] = engine::kQualityLadder[state.range(1)].scale;
}
BENCHMARK(BM_RenderLadder)
    ->ArgsProduct({{kRace, kTitle, kResult}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The game's own interface alone, without a 3D view: a screen's prefab from the game's
// resources, laid out by the UI system and drawn through its atlas, frame after frame.
void BM_RenderInterface(benchmark::State& state) {
  static const char* const kScreens[] = {"Title", "Result", "RaceHud", "OptionPopup"};
  engine::Log::SetConsoleEnabled(false);
  FixtureRoot root(SLIDERUN_ASSETS_DIR);
  test::GlTestContext context(kWidth, kHeight);
  if (!context.ok()) {
    state.SkipWithError(context.why().c_str());
    return;
  }
  engine::World world;
  auto* renderer = world.AddSubsystem(std::make_unique<engine::RenderSystem>());
  if (!renderer->Init(kWidth, kHeight)) {
    state.SkipWithError("renderer did not start");
    return;
  }
  renderer->SetAutoRenderScale(false);
  engine::UiSystem::Of(world).SetScreenSize(kWidth, kHeight);
  world.Instantiate(std::string("Prefab/UI/") + kScreens[state.range(0)] + "_UIPrefab");
  auto draw = [&] {
    world.RunFrame(engine::Time::kHeadlessDeltaTime);
    glFinish();
  };
  // The first frames place the pictures and glyphs and upload them, outside the timing.
  for (int i = 0; i < 3; ++i) draw();
  int frames = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    draw();
    if (++frames == 1 && std::getenv("SLIDERUN_RENDER_SHOT")) {
      renderer->WriteScreenshot(std::getenv("SLIDERUN_RENDER_SHOT"));
    }
  }
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / std::max(frames, 1);
  state.counters["draw_calls"] = renderer->stats().drawCalls;
  state.counters["ui_draw_calls"] = renderer->stats().uiDrawCalls;
  state.SetLabel(kScreens[state.range(0)]);
}
BENCHMARK(BM_RenderInterface)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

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

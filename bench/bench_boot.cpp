// Start-up to the end of the first frame in a headless run: models, tables, sound players,
// template preloads, the scene switch and the title's entry actions.
#include <benchmark/benchmark.h>

#include "app/app_components.h"
#include "app/app_main.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/engine_components.h"
#include "engine/platform/platform.h"

static void BM_BootToFirstFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  for (auto _ : state) {
    engine::Platform::Install(engine::Platform::Recording(""));
    engine::World world;
    world.CreateObject("Boot")->AddComponent<BootApp>(1);
    world.RunFrame(engine::Time::kHeadlessDeltaTime);
    benchmark::DoNotOptimize(world.objectCount());
    AppMain::reset();
  }
}
BENCHMARK(BM_BootToFirstFrame)->Unit(benchmark::kMillisecond);

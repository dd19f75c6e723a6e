// Per-frame costs of the shared utilities: polling timers that are not due, and formatting a
// resource path on the shared buffer.
#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "util/game_context.h"
#include "util/string_util.h"
#include "util/timer_delegate_manager.h"

static void BM_TimerDelegateManagerPassNotDue(benchmark::State& state) {
  GameContext::clock().Reset();
  GameContext::clock().BeginFrame(1.0f / 30);
  TimerDelegateManager manager;
  for (int i = 0; i < state.range(0); ++i) manager.AddDelegate(1e9f, [] { return false; });
  for (auto _ : state) manager.update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerDelegateManagerPassNotDue)->Arg(8)->Arg(64);

static void BM_StringUtilFormatFlagPath(benchmark::State& state) {
  int flag = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        StringUtil::Format("Canvas/Panel_SelectFlags/Image_Window/Flag_{0:000}", flag++ % 200));
  }
}
BENCHMARK(BM_StringUtilFormatFlagPath);

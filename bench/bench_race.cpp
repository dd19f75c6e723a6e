// One frame of a race on the test course (argument 0) or on a shipped course (its stage id): the
// player's runner on a scripted finger and four computer racers, with their model steps, physics
// steps, ground rays, navigation, the course's moving obstacles and coins, and the effects.
// Frames of the countdown and the restart after each finish are not timed.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "screens/race_hud_ui_controller.h"
#include "support/race_harness.h"

namespace {

void StartRace(race_harness::RaceHarness& race, race_harness::ScriptedFinger& finger) {
  race.SetupRace();
  while (!race.started()) race.Frame(&finger);
}

void BM_RaceFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const int stage = static_cast<int>(state.range(0));
  race_harness::RaceHarness race({1, 4, stage});
  // On the shipped courses the finger holds, slides and holds again, as in their scenarios.
  race_harness::ScriptedFinger finger =
      stage == 0 ? race_harness::ScriptedFinger() : race_harness::ScriptedFinger(36, 12);
  StartRace(race, finger);
  int races = 1;
  for (auto _ : state) {
    if (ModelManager::IngameModel().IngameState() == IngameModel::State::Goal) {
      state.PauseTiming();
      StartRace(race, finger);
      ++races;
      state.ResumeTiming();
    }
    race.Frame(&finger);
  }
  state.counters["races"] = races;
}
BENCHMARK(BM_RaceFrame)->Arg(0)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

// What the race HUD adds to a race frame on a shipped course: its model reads the racers, its
// view updates the place, the coin count and the progress bar, and the UI lays the canvas out and
// builds its quads for the renderer (the race's own step runs untimed between).
void BM_RaceHudFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const int stage = static_cast<int>(state.range(0));
  race_harness::RaceHarness race({1, 4, stage});
  race_harness::ScriptedFinger finger(36, 12);
  RaceHudUIController hud(race.world());
  engine::UiSystem& ui = engine::UiSystem::Of(race.world());
  ui.SetScreenSize(720, 1280);
  StartRace(race, finger);
  hud.createView();
  size_t quads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (ModelManager::IngameModel().IngameState() == IngameModel::State::Goal) {
      hud.deleteView();
      StartRace(race, finger);
      hud.createView();
    }
    race.Frame(&finger);
    state.ResumeTiming();
    hud.update();
    ui.Layout();
    quads = 0;
    for (const auto& layer : ui.BuildDrawLayers()) quads += layer.quads.size();
  }
  state.counters["ui_quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_RaceHudFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

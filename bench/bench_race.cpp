// One frame of a race on the test course: the player's runner on a scripted finger and four
// computer racers, with their model steps, physics steps, ground rays and navigation. Frames of
// the countdown and the restart after each finish are not timed.
#include <benchmark/benchmark.h>

#include "app/ingame_model.h"
#include "app/model_manager.h"
#include "engine/core/log.h"
#include "support/race_harness.h"

namespace {

void StartRace(race_harness::RaceHarness& race, race_harness::ScriptedFinger& finger) {
  race.SetupRace();
  while (!race.started()) race.Frame(&finger);
}

void BM_RaceFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  race_harness::RaceHarness race({1, 4});
  race_harness::ScriptedFinger finger;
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
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

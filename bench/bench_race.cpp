// One frame of a race on the test course (argument 0) or on a shipped course (its stage id): the
// player's runner on a scripted finger and four computer racers, with their model steps, physics
// steps, ground rays, navigation, the course's moving obstacles and coins, and the effects.
// Frames of the countdown and the restart after each finish are not timed.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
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

}  // namespace

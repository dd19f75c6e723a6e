// One frame of a race on a shipped course (the argument is its stage id), as the headless game
// runs it: the executable's first scene (boot, touch panel, main camera, sun), a save that puts
// the course next with four computer racers, and the game's own bot as the player's finger. It
// taps through the title, races, and the frames of the race itself (state Playing) are timed:
// the racers' model steps, physics steps, ground rays, navigation, the camera, the course's
// moving obstacles and coins, the effects, animation and the race's screen. After each goal the
// game starts again from boot, untimed.
//
// BM_RaceFrameCounted runs BM_RaceFrame for a fixed number of frames (several races), for a
// figure that does not depend on the machine's load: bench/race_frame_instructions.sh counts its
// instructions per race frame under callgrind. BM_RaceHudFrame times the race's screen alone,
// over the race harness.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app_main.h"
#include "app/autoplay_input_source.h"
#include "app/boot_scene.h"
#include "app/game_scene_model.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/host_setup.h"
#include "engine/host/input_source.h"
#include "engine/ui/ui_system.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "screens/race_hud_ui_controller.h"
#include "support/build_paths.h"
#include "support/race_harness.h"

namespace {

constexpr int kNpcCount = 4;  // five racers
// A race that has not started or ended by then is a broken benchmark, not a slow one.
constexpr int kMaxFramesToStart = 60 * 30;
constexpr int kMaxRaceFrames = 300 * 30;

// A save that makes `stage` the next course, raced against `npcs` computer racers.
std::filesystem::path WriteSave(int stage, int npcs) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sliderun_bench_race_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "DataBase");
  const nlohmann::ordered_json save = {{"version", 5}, {"nextStage", stage}, {"npc_num", npcs}};
  std::ofstream(dir / "DataBase" / "save.json") << save.dump(4);
  return dir;
}

// One headless game from boot to the end of its first race.
class RaceSession {
 public:
  RaceSession(const std::filesystem::path& dataDir, uint32_t seed) {
    std::string error;
    setup_.Prepare(SLIDERUN_ASSETS_DIR, engine::Platform::Recording(dataDir.string()), "", &error);
    PlaceBootObject(setup_.world(), seed, false);
    bot_ = std::make_unique<AutoplayInputSource>(setup_.world(), seed, 0);
    sink_ = std::make_unique<engine::WorldInputSink>(setup_.world());
  }
  ~RaceSession() {
    // As the executable ends: the scene first, so every view lets go of its model.
    if (GameSceneBase* scene = ModelManager::GameSceneModel().currentScene()) scene->end();
    AppMain::reset();
    setup_.DestroyWorld();
  }
  RaceSession(const RaceSession&) = delete;
  RaceSession& operator=(const RaceSession&) = delete;

  void Frame() {
    bot_->Feed(++frame_, *sink_);
    setup_.world().RunFrame(engine::Time::kHeadlessDeltaTime);
  }
  static bool Racing() {
    return ModelManager::IngameModel().IngameState() == IngameModel::State::Playing;
  }
  // Untimed: boot, title, matching and countdown. False when the race never starts.
  bool RunToStart() {
    for (int i = 0; i < kMaxFramesToStart && !Racing(); ++i) Frame();
    return Racing();
  }
  int64_t frame() const { return frame_; }

 private:
  engine::HostSetup setup_;
  std::unique_ptr<AutoplayInputSource> bot_;
  std::unique_ptr<engine::WorldInputSink> sink_;
  int64_t frame_ = 0;
};

// Apart, so that a profiler can count this and nothing else.
[[gnu::noinline]] void TimedRaceFrame(RaceSession& session) {
  session.Frame();
}

void BM_RaceFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const std::filesystem::path dataDir = WriteSave(static_cast<int>(state.range(0)), kNpcCount);
  // Race n is seeded n (the bot's choices and the game's draws), so every run races the same.
  int races = 1;
  auto session = std::make_unique<RaceSession>(dataDir, races);
  bool ok = session->RunToStart();
  int64_t started = session->frame();
  for (auto _ : state) {
    if (!ok) break;
    if (!RaceSession::Racing()) {
      state.PauseTiming();
      session.reset();  // the old game goes before the new one boots
      session = std::make_unique<RaceSession>(dataDir, ++races);
      ok = session->RunToStart();
      started = session->frame();
      state.ResumeTiming();
      if (!ok) break;
    }
    TimedRaceFrame(*session);
    ok = session->frame() - started <= kMaxRaceFrames;
  }
  if (!ok) state.SkipWithError("the race did not start or did not end");
  state.counters["races"] = races;
  session.reset();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_RaceFrame)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceFrame)
    ->Name("BM_RaceFrameCounted")
    ->DenseRange(1, 10)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

void StartRace(race_harness::RaceHarness& race, race_harness::ScriptedFinger& finger) {
  race.SetupRace();
  while (!race.started()) race.Frame(&finger);
}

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

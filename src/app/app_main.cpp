/*
 * Brings the application up in a fixed order and keeps the objects that must last as long as the
 * game context. Start-up seeds the generator, prepares models and tables, creates the scene
 * controller and the sound players, and then enters the first scene. The accessors read what
 * start-up stored, so the players can be fetched only between initialize and reset.
 */
#include "app/app_main.h"

#include <ctime>

#include "app/app_components.h"
#include "app/game_scene_model.h"
#include "app/ingame_game_scene.h"
#include "audio/bgm_player_controller.h"
#include "audio/se_player_controller.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/platform/platform.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "util/game_context.h"

namespace {

struct AppState {
  engine::ObjectHandle gameSceneController;
  std::unique_ptr<BgmPlayerController> bgmPlayerController;
  std::unique_ptr<SePlayerController> sePlayerController;
};

// A part of the game context: goes with the models, before them.
AppState& State() {
  return GameContext::Part<AppState>();
}

constexpr int kTargetFrameRate = 30;

}  // namespace

void AppMain::initialize(engine::World& world, std::optional<uint32_t> seed) {
  RegisterGameComponents();
  // The optional is tested, not its value, so a given seed of 0 is used as it is. The clock value
  // is cut to 32 bits.
  engine::RandomOf(world).InitState(seed ? *seed : static_cast<uint32_t>(GetUnixTime()));
  engine::DeviceInfo& device = engine::Platform::Get().device;
  device.vSyncCount = 0;
  device.targetFrameRate = kTargetFrameRate;

  ModelManager::initialize(&world);
  ResourceManager::initialize();

  engine::SceneObject* frame = engine::CreateObject(world, "GameSceneController");
  frame->AddComponent<GameSceneController>();
  // The controller has to outlive scene changes, since its Update is what drives them.
  frame->dontDestroyOnLoad = true;
  State().gameSceneController = frame->handle();

  // The sound-effect player loads one clip per row of the effect table: after the tables.
  State().bgmPlayerController = std::make_unique<BgmPlayerController>();
  State().bgmPlayerController->createPlayer(world);
  State().sePlayerController = std::make_unique<SePlayerController>();
  State().sePlayerController->createPlayer(world);

  ModelManager::GameSceneModel().changeGameScene(std::make_unique<IngameGameScene>(world));
  ResourceManager::preLoadResourceManager()->preLoadAssets();
  engine::Log::Info("SlideRun started");
}

// With a local clock at UTC+9 the two shifts cancel and the result is true Unix time: 100000
// becomes 132400, then 100000 again. With a UTC clock the same moment gives 67600.
int64_t AppMain::GetUnixTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  constexpr int64_t kNineHours = 9 * 3600;
  return static_cast<int64_t>(timegm(&local)) - kNineHours;
}

BgmPlayerController& AppMain::getBgmPlayerController() {
  return *State().bgmPlayerController;
}

SePlayerController& AppMain::getSePlayerController() {
  return *State().sePlayerController;
}

engine::ObjectHandle AppMain::gameSceneController() {
  return State().gameSceneController;
}

void AppMain::reset() {
  GameContext::Reset();
}

#include "app/model_manager.h"

#include "app/game_scene_model.h"
#include "app/ingame_model.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_character_model.h"
#include "race/ingame_effect_model.h"
#include "race/ingame_game_touch_model.h"
#include "race/ingame_touch_model.h"

namespace {

// Registry order: the order of construction.
struct Registry {
  // The scene (and with it every controller and view) goes first, while the models it uses
  // still exist.
  ~Registry() { gameScene.reset(); }
  std::unique_ptr<::GameSceneModel> gameScene = std::make_unique<::GameSceneModel>();
  std::unique_ptr<::IngameModel> ingame = std::make_unique<::IngameModel>();
  std::unique_ptr<::IngameTouchModel> touch = std::make_unique<::IngameTouchModel>();
  std::unique_ptr<::IngameGameTouchModel> gameTouch = std::make_unique<::IngameGameTouchModel>();
  std::unique_ptr<::IngameCameraModel> camera = std::make_unique<::IngameCameraModel>();
  std::unique_ptr<::IngameCharacterModel> ingamePlayer = std::make_unique<::IngameCharacterModel>();
  std::unique_ptr<::IngameEffectModel> ingameEffect = std::make_unique<::IngameEffectModel>();
};

std::unique_ptr<Registry>& Instance() {
  static std::unique_ptr<Registry> registry;
  return registry;
}

Registry& Get() {
  if (!Instance()) Instance() = std::make_unique<Registry>();
  return *Instance();
}

void LoadTables(Registry& r) {}

void GrantFirstUnlocks(Registry& r) {}

}  // namespace

void ModelManager::initialize() {
  Instance() = std::make_unique<Registry>();
  Registry& r = *Instance();
  LoadTables(r);
  GrantFirstUnlocks(r);
}

void ModelManager::reset() {
  Instance().reset();
}
bool ModelManager::initialized() {
  return Instance() != nullptr;
}

GameSceneModel& ModelManager::GameSceneModel() {
  return *Get().gameScene;
}
IngameModel& ModelManager::IngameModel() {
  return *Get().ingame;
}
IngameTouchModel& ModelManager::IngameTouchModel() {
  return *Get().touch;
}
IngameGameTouchModel& ModelManager::IngameGameTouchModel() {
  return *Get().gameTouch;
}
IngameCameraModel& ModelManager::IngameCameraModel() {
  return *Get().camera;
}
IngameCharacterModel& ModelManager::IngamePlayerModel() {
  return *Get().ingamePlayer;
}
IngameEffectModel& ModelManager::IngameEffectModel() {
  return *Get().ingameEffect;
}

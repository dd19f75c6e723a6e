#include "screens/race_hud_ui_controller.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "screens/pause_ui_controller.h"

namespace {

// The goal line's volume, the point the goal order measures the runners left from.
const engine::SceneObject* FindNamed(const engine::SceneObject& object, const std::string& name) {
  if (object.name() == name) return &object;
  for (const auto& child : object.children()) {
    if (!child) continue;
    if (const engine::SceneObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

engine::Vec3 GoalLine(engine::World& world, const engine::Vec3& fallback) {
  for (const auto& root : world.roots()) {
    if (!root) continue;
    if (const engine::SceneObject* goal = FindNamed(*root, "GoalCollider")) {
      return goal->transform().position();
    }
  }
  return fallback;
}

}  // namespace

void RaceHudUIController::createView() {
  view.create();
  model.Startup(GoalLine(world_, ModelManager::IngamePlayerModel().GoalPos));
  view.SetPlaceVisible(IngameNPCModel::GetRaceNPCNum() > 0);
  view.SetPause(&PauseUIController::RequestPause);
  created_ = true;
}

void RaceHudUIController::update() {
  if (!created_) return;
  const IngameModel::State state = ModelManager::IngameModel().IngameState();
  const bool playing = state == IngameModel::State::Playing;
  if (playing) {
    model.Update();
    view.SetPlace(model.place(), model.racers());
    view.SetCoins(model.coins());
    view.SetProgress(model.progress());
  }
  // A paused race keeps its HUD under the pause panel.
  view.setActive(playing || state == IngameModel::State::Pause ||
                 state == IngameModel::State::Continue);
}

void RaceHudUIController::deleteView() {
  view.delete_();
  created_ = false;
}

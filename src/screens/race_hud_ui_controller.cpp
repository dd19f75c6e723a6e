/*
 * Joins the HUD's model and view to the race state. createView gives the model its distance
 * measure and wires the pause button; update refreshes the numbers only while Playing, so they
 * stay frozen during a pause.
 */
#include "screens/race_hud_ui_controller.h"

#include <memory>

#include "presentation/course_distance.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "screens/pause_ui_controller.h"

void RaceHudUIController::createView() {
  view.create();
  // Shared because the lambda is stored in a copyable std::function; the course lives as long as
  // the model keeps that function.
  auto course = std::make_shared<CourseDistance>(world_, ModelManager::IngamePlayerModel().GoalPos);
  model.Startup([course](const engine::Vec3& at) { return course->ToGoalLine(at); });
  view.SetPlaceVisible(IngameNPCModel::GetRaceNPCNum() > 0);
  view.SetPause(&PauseUIController::RequestPause);
  created_ = true;
}

void RaceHudUIController::update() {
  // The view's widgets exist only between createView and deleteView.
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

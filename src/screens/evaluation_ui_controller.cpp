/*
 * Runs the result screen until the model reports its end. createView switches the stage and touch
 * models off and deleteView switches them on again, so the two calls belong together. The end
 * callback tears the view down first and only then moves the game to Title.
 */
#include "screens/evaluation_ui_controller.h"

#include "race/ingame_game_touch_model.h"
#include "race/ingame_stage_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "screens/ingame_evaluation_ui_model.h"

void EvaluationUIController::createView() {
  ModelManager::IngameStageModel().SetActive(false);
  ModelManager::IngameGameTouchModel().SetActive(false);
  uiPlayerController.createEvaluationView();
  IngameEvaluationUIModel& model = ModelManager::IngameEvaluationUIModel();
  evaluationUIView.create();
  // Both banners are set from the same result, so exactly one of them is active.
  evaluationUIView.setActiveVictory(model.IsWinPlayer());
  evaluationUIView.setActiveDefeat(!model.IsWinPlayer());
  model.Startup();
  model.EvaluationEndDelegate = [this] {
    deleteView();
    ModelManager::IngameModel().SetIngameState(IngameModel::State::Title);
  };
}

void EvaluationUIController::update() {
  ModelManager::IngameEvaluationUIModel().Update();
  uiPlayerController.update();
}

void EvaluationUIController::deleteView() {
  ModelManager::IngameStageModel().SetActive(true);
  ModelManager::IngameGameTouchModel().SetActive(true);
  ModelManager::IngameEvaluationUIModel().EvaluationEndDelegate = nullptr;
  uiPlayerController.deleteView();
  evaluationUIView.delete_();
}

/*
 * Runs the matching screen by connecting the loading model to the podium and the view. createView
 * switches the stage and touch input off, builds both displays and hangs callbacks on the model.
 * update then advances the model, whose callbacks move the slider, reveal rivals and show OK. At
 * the end the screen removes itself and sets the game state to Start.
 */
#include "screens/loading_ui_controller.h"

#include "audio/se_model.h"
#include "audio/vibrate_util.h"
#include "race/ingame_game_touch_model.h"
#include "race/ingame_stage_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "screens/ingame_loading_ui_model.h"
#include "screens/ingame_ui_characters_model.h"

void LoadingUIController::createView() {
  ModelManager::IngameStageModel().SetActive(false);
  ModelManager::IngameGameTouchModel().SetActive(false);
  ModelManager::UserDataModel().UpdateUnlock();
  uiPlayerController.createLoadingView();
  loadingUIView.create();
  loadingUIView.DispMatching();
  IngameLoadingUIModel& model = ModelManager::IngameLoadingUIModel();
  model.Startup();
  model.CountDownEndDelegate = [this] { loadingUIView.DispOK(); };
  model.LoadingEndDelegate = [this] {
    // The screen goes first, so the stage and touch input are active again by the time the state
    // becomes Start.
    deleteView();
    ModelManager::IngameModel().SetIngameState(IngameModel::State::Start);
  };
  model.NPCActiveTimingDelegate = [](int npc) {
    // Model 0 is the player, so rival 0 is model 1. The vibration comes with each rival, the sound
    // only with a newcomer.
    ModelManager::IngameUICharactersModel().GetModel(npc + 1).SetActive(true);
    VibrateUtil::CPUMatching();
    if (ModelManager::UserDataModel().IsNPCNewCommer(npc))
      ModelManager::SeModel().playSE(SeModel::SENumber::COUNT);
  };
  model.UpdateTimeRateDelegate = [this](float rate) { loadingUIView.SetSliderValue(rate); };
}

void LoadingUIController::update() {
  ModelManager::IngameLoadingUIModel().Update();
  uiPlayerController.update();
}

void LoadingUIController::deleteView() {
  // Undoes the switch-off in createView; without these two calls the race would begin with the
  // stage and touch input still inactive.
  ModelManager::IngameStageModel().SetActive(true);
  ModelManager::IngameGameTouchModel().SetActive(true);
  IngameLoadingUIModel& model = ModelManager::IngameLoadingUIModel();
  model.CountDownEndDelegate = nullptr;
  model.LoadingEndDelegate = nullptr;
  uiPlayerController.deleteView();
  loadingUIView.delete_();
}

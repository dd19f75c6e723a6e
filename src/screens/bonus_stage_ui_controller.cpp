/*
 * Turns the bonus timer's state changes into what the player sees and hears. createView only hooks
 * the state delegate; the widgets are built when EXEC arrives and removed when END runs
 * deleteView. That also unhooks both delegates, so createView must run again before another timer
 * can show.
 */
#include "screens/bonus_stage_ui_controller.h"

#include "audio/se_model.h"
#include "registry/model_manager.h"

void BonusStageUIController::createView() {
  ModelManager::IngameBonusStageUIModel().DelegateChangeState =
      [this](IngameBonusStageUIModel::State state) { OnChangeState(state); };
}

void BonusStageUIController::update() {
  ModelManager::IngameBonusStageUIModel().Update();
}

void BonusStageUIController::deleteView() {
  view.delete_();
  IngameBonusStageUIModel& model = ModelManager::IngameBonusStageUIModel();
  model.Exit();
  model.DelegateChangeState = nullptr;
  model.DelegateUpdateTime = nullptr;
}

void BonusStageUIController::OnChangeState(IngameBonusStageUIModel::State state) {
  using S = IngameBonusStageUIModel::State;
  switch (state) {
    case S::EXEC:
      view.create();
      view.setActiveCountDown(true);
      view.setActiveFinish(false);
      // Hooked only after view.create, which looks up the text that SetTime writes to.
      ModelManager::IngameBonusStageUIModel().DelegateUpdateTime = [this](int seconds) {
        view.SetTime(seconds);
      };
      break;
    // The five states share one body, so every such change plays one count sound.
    case S::LAST5:
    case S::LAST4:
    case S::LAST3:
    case S::LAST2:
    case S::LAST1:
      view.setActiveCountDown(true);
      view.setActiveFinish(false);
      ModelManager::SeModel().playSE(SeModel::SENumber::COUNT);
      break;
    case S::FINISH:
      view.setActiveCountDown(false);
      view.setActiveFinish(true);
      ModelManager::SeModel().playSE(SeModel::SENumber::GOAL);
      break;
    case S::END:
      view.setActiveCountDown(false);
      view.setActiveFinish(false);
      deleteView();
      break;
    case S::UN_EXEC:
      break;
  }
}

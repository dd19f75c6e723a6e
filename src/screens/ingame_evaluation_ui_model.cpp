/*
 * Poses the podium character by the stored outcome and arms the closing timer. SetWinPlayer() must
 * therefore come before Startup(), and Update() has to keep running for the end callback to fire.
 */
#include "screens/ingame_evaluation_ui_model.h"

#include "registry/model_manager.h"
#include "screens/ingame_ui_characters_model.h"

void IngameEvaluationUIModel::Startup() {
  IngameUICharacterModel& podium = ModelManager::IngameUICharactersModel().GetPlayerModel();
  podium.TitleUIMode();
  if (isWinPlayer) {
    podium.ChangeAnimation("Win");
    podium.DispOnGoalEffect();
    podium.DispOnVictoryEffect();
  } else {
    podium.ChangeAnimation("Loss");
  }
  timerDelegateManager.AddDelegate(EvaluationTimeMax, [this] {
    if (auto callback = EvaluationEndDelegate) callback();
    return false;
  });
}

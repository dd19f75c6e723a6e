#include "screens/pause_ui_controller.h"

#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"

namespace {

using State = IngameModel::State;

State Now() {
  return ModelManager::IngameModel().IngameState();
}

void Enter(State state) {
  ModelManager::IngameModel().SetIngameState(state);
}

}  // namespace

void PauseUIController::OnSignal(engine::AppSignal signal) {
  switch (signal) {
    case engine::AppSignal::Back:
      // The phone's back button closes the panel it opened, as it closes any panel.
      if (Now() == State::Pause) {
        Resume();
      } else {
        RequestPause();
      }
      break;
    case engine::AppSignal::FocusLost:
      RequestPause();
      break;
  }
}

void PauseUIController::RequestPause() {
  if (Now() == State::Playing) Enter(State::Pause);
}

void PauseUIController::Resume() {
  if (Now() == State::Pause) Enter(State::Continue);
}

void PauseUIController::GiveUp() {
  if (Now() != State::Pause) return;
  ModelManager::IngameGoalModel().GiveUp(ModelManager::IngamePlayerModel());
}

void PauseUIController::createView() {
  view.create();
  view.SetResume(&PauseUIController::Resume);
  view.SetGiveUp(&PauseUIController::GiveUp);
}

void PauseUIController::update() {
  if (Now() == State::Continue) Enter(State::Playing);
}

void PauseUIController::deleteView() {
  view.delete_();
}

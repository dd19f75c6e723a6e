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
      // The matching screen and the countdown run into the race with no tap: a race begun while
      // the player is away waits for them on the panel.
      if (Now() == State::Loading || Now() == State::Start) {
        pauseAtStart_ = true;
      } else {
        RequestPause();
      }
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
  // The thumb leaves the stick to reach the panel: the charge it built ends here rather than
  // sliding off by itself as the race plays on. A finger held right through the pause runs on
  // and charges anew.
  ModelManager::IngamePlayerModel().CharageTime = 0;
  view.create();
  view.SetResume(&PauseUIController::Resume);
  view.SetGiveUp(&PauseUIController::GiveUp);
}

void PauseUIController::update() {
  switch (Now()) {
    case State::Continue:
      Enter(State::Playing);
      break;
    case State::Playing:
      if (pauseAtStart_) RequestPause();
      pauseAtStart_ = false;
      break;
    case State::Loading:
    case State::Start:
      break;  // on the way into the race
    default:
      pauseAtStart_ = false;
      break;
  }
}

void PauseUIController::deleteView() {
  view.delete_();
}

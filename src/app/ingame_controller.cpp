#include "app/ingame_controller.h"

#include "app/model_manager.h"

IngameController::IngameController() = default;

IngameController::~IngameController() = default;

void IngameController::createView() {
  IngameModel& ingame = ModelManager::IngameModel();
  ingame.DelegateChangeStete = [this](IngameModel::State state) { OnChangeState(state); };
  // Through None, so the title's entry actions run even if an earlier run left us in Title.
  ingame.SetIngameState(IngameModel::State::None);
  ingame.SetIngameState(IngameModel::State::Title);
}

void IngameController::update() {}

void IngameController::deleteView() {
  ModelManager::IngameModel().DelegateChangeStete = nullptr;
}

void IngameController::OnChangeState(IngameModel::State state) {
  switch (state) {
    case IngameModel::State::Evaluation:
    case IngameModel::State::Title:
    case IngameModel::State::Loading:
    case IngameModel::State::Start:
    case IngameModel::State::Goal:
    case IngameModel::State::Result:
      break;
    case IngameModel::State::None:
    case IngameModel::State::Playing:
    case IngameModel::State::Pause:
    case IngameModel::State::Continue:
      break;  // no entry actions
  }
}

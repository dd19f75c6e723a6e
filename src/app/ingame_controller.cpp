#include "app/ingame_controller.h"

#include "app/model_manager.h"
#include "presentation/game_touch_controller.h"
#include "race/ingame_camera_model.h"
#include "save/user_data_model.h"

// The touch controller installs its show/hide callback on the touch model at once.
IngameController::IngameController(engine::World& world)
    : world_(world), gameTouchController(std::make_unique<GameTouchController>()) {}

IngameController::~IngameController() = default;

void IngameController::createView() {
  ModelManager::UserDataModel().Load();
  gameTouchController->createView(world_);
  IngameModel& ingame = ModelManager::IngameModel();
  ingame.DelegateChangeStete = [this](IngameModel::State state) { OnChangeState(state); };
  // Through None, so the title's entry actions run even if an earlier run left us in Title.
  ingame.SetIngameState(IngameModel::State::None);
  ingame.SetIngameState(IngameModel::State::Title);
}

void IngameController::update() {
  ModelManager::IngameCameraModel().Update();
}

void IngameController::deleteView() {
  ModelManager::IngameModel().DelegateChangeStete = nullptr;
  gameTouchController->deleteView();
}

void IngameController::OnChangeState(IngameModel::State state) {
  IngameCameraModel& camera = ModelManager::IngameCameraModel();
  switch (state) {
    case IngameModel::State::Evaluation:
    case IngameModel::State::Loading:
    case IngameModel::State::Start:
      camera.Startup();
      break;
    case IngameModel::State::Title:
      camera.TitleMode();
      break;
    case IngameModel::State::Goal:
      camera.ExecGoalCameraMotion();
      break;
    case IngameModel::State::Result:
      break;
    case IngameModel::State::None:
    case IngameModel::State::Playing:
    case IngameModel::State::Pause:
    case IngameModel::State::Continue:
      break;  // no entry actions
  }
}

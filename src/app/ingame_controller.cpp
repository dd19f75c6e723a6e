#include "app/ingame_controller.h"

#include "app/model_manager.h"
#include "presentation/game_touch_controller.h"
#include "presentation/npc_controller.h"
#include "presentation/player_controller.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_disp_coin_model.h"
#include "race/ingame_goal_model.h"
#include "save/user_data_model.h"

// The touch controller installs its show/hide callback on the touch model at once.
IngameController::IngameController(engine::World& world)
    : world_(world),
      gameTouchController(std::make_unique<GameTouchController>()),
      _PlayerController(std::make_unique<PlayerController>(world)),
      _NPCController(std::make_unique<NPCController>(world)) {}

IngameController::~IngameController() = default;

void IngameController::createView() {
  ModelManager::UserDataModel().Load();
  gameTouchController->createView(world_);
  // The player crossing the line (or forced in) ends the race.
  ModelManager::IngameGoalModel().DelegateGoalPlayer = [] {
    ModelManager::IngameModel().SetIngameState(IngameModel::State::Goal);
  };
  IngameModel& ingame = ModelManager::IngameModel();
  ingame.DelegateChangeStete = [this](IngameModel::State state) { OnChangeState(state); };
  // Through None, so the title's entry actions run even if an earlier run left us in Title.
  ingame.SetIngameState(IngameModel::State::None);
  ingame.SetIngameState(IngameModel::State::Title);
}

void IngameController::update() {
  ModelManager::IngameCameraModel().Update();
  // The coin counter on screen follows the saved total.
  IngameDispCoinModel& dispCoin = ModelManager::IngameDispCoinModel();
  dispCoin.SetCoin(ModelManager::UserDataModel().GetCoin());
  dispCoin.Update();
  _PlayerController->update();
  _NPCController->update();
}

void IngameController::deleteView() {
  ModelManager::IngameModel().DelegateChangeStete = nullptr;
  DeleteRacers();
  gameTouchController->deleteView();
}

void IngameController::DeleteRacers() {
  _PlayerController->deleteView();
  _NPCController->deleteView();
}

void IngameController::OnChangeState(IngameModel::State state) {
  IngameCameraModel& camera = ModelManager::IngameCameraModel();
  switch (state) {
    case IngameModel::State::Evaluation:
    case IngameModel::State::Loading:
      DeleteRacers();
      camera.Startup();
      break;
    case IngameModel::State::Start:
      DeleteRacers();
      _PlayerController->createView();
      _NPCController->createView();
      camera.Startup();
      break;
    case IngameModel::State::Title:
      DeleteRacers();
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

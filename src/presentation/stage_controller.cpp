/*
 * Routes the course model's events to the course view for the length of a race. createView builds
 * the course before it binds the callbacks. A callback locks its weak pointer for the call, so the
 * view cannot go away halfway through.
 */
#include "presentation/stage_controller.h"

#include "race/ingame_stage_model.h"
#include "registry/model_manager.h"

StageController::StageController(engine::World& world)
    : _StageView(std::make_shared<StageView>(world)) {}

StageController::~StageController() = default;

void StageController::createView() {
  _StageView->create();
  std::weak_ptr<StageView> weak = _StageView;
  IngameStageModel& stage = ModelManager::IngameStageModel();
  stage.DelegateStartup = [weak] {
    if (auto view = weak.lock()) view->Startup();
  };
  stage.DelegateGetCoin = [weak](const engine::SceneObject& coin) {
    if (auto view = weak.lock()) view->GetCoin(coin);
  };
  stage.DelegateSetActive = [weak](bool active) {
    if (auto view = weak.lock()) view->setActive(active);
  };
}

void StageController::update() {
  _StageView->Update();
}

void StageController::deleteView() {
  // The view forgets its course at once, so createView may follow in the same frame.
  _StageView->delete_();
  IngameStageModel& stage = ModelManager::IngameStageModel();
  stage.DelegateStartup = nullptr;
  stage.DelegateGetCoin = nullptr;
}

#include "presentation/game_touch_controller.h"

#include "app/model_manager.h"
#include "race/ingame_game_touch_model.h"

GameTouchController::GameTouchController() : gameTouchView_(std::make_unique<GameTouchView>()) {
  ModelManager::IngameGameTouchModel().SetActiveDelegate = [this](bool active) {
    gameTouchView_->setActive(active);
  };
}

GameTouchController::~GameTouchController() {
  // The registry outlives the controller; leave no callback into a dead view.
  if (ModelManager::initialized()) ModelManager::IngameGameTouchModel().SetActiveDelegate = nullptr;
}

void GameTouchController::createView(engine::World& world) {
  gameTouchView_->create(world);
}

void GameTouchController::deleteView() {
  gameTouchView_->delete_();
}

/*
 * Installs the model's visibility callback in the constructor, before createView has looked for a
 * panel; until then, and after deleteView, a call reaches the view but changes nothing.
 */
#include "presentation/game_touch_controller.h"

#include "race/ingame_game_touch_model.h"
#include "registry/model_manager.h"

GameTouchController::GameTouchController() : gameTouchView_(std::make_shared<GameTouchView>()) {
  std::weak_ptr<GameTouchView> view = gameTouchView_;
  ModelManager::IngameGameTouchModel().SetActiveDelegate = [view](bool active) {
    if (auto alive = view.lock()) alive->setActive(active);
  };
}

GameTouchController::~GameTouchController() = default;

void GameTouchController::createView(engine::World& world) {
  gameTouchView_->create(world);
}

void GameTouchController::deleteView() {
  gameTouchView_->delete_();
}

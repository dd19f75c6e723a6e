/*
 * Steps the current scene, then swaps in a requested one within the same update.
 */
#include "app/game_scene_model.h"

void GameSceneModel::update() {
  if (currentScene_) currentScene_->update();
  if (!nextScene_) return;
  // The old scene must end before the move below destroys it.
  if (currentScene_) currentScene_->end();
  currentScene_ = std::move(nextScene_);
  currentScene_->start();
}

void GameSceneModel::changeGameScene(std::unique_ptr<GameSceneBase> newScene) {
  // A second request before the switch replaces the first, which then never starts.
  nextScene_ = std::move(newScene);
}

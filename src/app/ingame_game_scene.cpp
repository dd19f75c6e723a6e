/*
 * Passes the scene loop's calls on to a controller that is made in start, and steps vibration
 * every update.
 */
#include "app/ingame_game_scene.h"

#include "audio/vibrate_util.h"

void IngameGameScene::start() {
  _controller = std::make_unique<IngameController>(world_);
  _controller->createView();
}

void IngameGameScene::update() {
  if (_controller) _controller->update();
  VibrateUtil::Update();
}

void IngameGameScene::end() {
  if (_controller) _controller->deleteView();
}

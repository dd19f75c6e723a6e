/*
 * Adapts the in-game controller to the scene loop's start, update and end; the world is held by
 * reference and must outlive the scene.
 */
#pragma once
// The game's one scene: it owns the in-game controller.
#include <memory>

#include "app/game_scene_model.h"
#include "app/ingame_controller.h"

namespace engine {
class World;
}

class IngameGameScene : public GameSceneBase {
 public:
  explicit IngameGameScene(engine::World& world) : world_(world) {}
  void start() override;
  void update() override;
  void end() override;
  // Null until start has run; the scene keeps ownership.
  IngameController* controller() const { return _controller.get(); }

 private:
  engine::World& world_;
  std::unique_ptr<IngameController> _controller;
};

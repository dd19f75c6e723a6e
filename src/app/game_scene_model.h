#pragma once
// The scene loop: exactly one scene runs at a time; a requested switch happens in the next update.
#include <memory>

class GameSceneBase {
 public:
  virtual ~GameSceneBase() = default;
  virtual void start() = 0;
  virtual void update() = 0;
  virtual void end() = 0;
};

class GameSceneModel {
 public:
  // One step: update the current scene, then switch to the next one if any was requested.
  void update();
  // Only stores the scene; the switch happens in the next update.
  void changeGameScene(std::unique_ptr<GameSceneBase> newScene);

  GameSceneBase* currentScene() const { return currentScene_.get(); }
  GameSceneBase* nextScene() const { return nextScene_.get(); }

 private:
  std::unique_ptr<GameSceneBase> currentScene_;
  std::unique_ptr<GameSceneBase> nextScene_;
};

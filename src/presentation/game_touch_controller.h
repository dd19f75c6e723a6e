#pragma once
// Binds IngameGameTouchModel.SetActive to the touch panel's visibility. Built with the in-game
// controller; the callback stays installed for the whole run.
#include <memory>

#include "presentation/game_touch_view.h"

namespace engine {
class World;
}

class GameTouchController {
 public:
  GameTouchController();
  ~GameTouchController();
  GameTouchController(const GameTouchController&) = delete;
  GameTouchController& operator=(const GameTouchController&) = delete;

  // Finds the scene's touch panel.
  void createView(engine::World& world);
  // No per-frame work.
  void update() {}
  // Forgets the panel; harmless without one.
  void deleteView();

  GameTouchView& view() { return *gameTouchView_; }

 private:
  // Owned here alone; the model's callback only observes it. A callback that outlives the
  // controller does nothing, so the destructor need not reach the registry (which, at exit,
  // destroys the models before the scene that owns this controller).
  std::shared_ptr<GameTouchView> gameTouchView_;
};

#pragma once
// The goal screen: shown while the goal model is in MAIN; the first press ends it.
#include "screens/goal_ui_view.h"
#include "screens/ingame_goal_ui_model.h"

class GoalUIController {
 public:
  explicit GoalUIController(engine::World& world) : _GoalUIView(world) {}
  void createView();
  void update();
  void deleteView();
  GoalUIView& view() { return _GoalUIView; }

 private:
  GoalUIView _GoalUIView;
};

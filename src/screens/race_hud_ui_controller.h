#pragma once
// The race HUD: built with the racers at the countdown, shown while the race is on (the place
// only when there are rivals: the bonus stage has its own timer), gone at the goal.
#include "screens/race_hud_ui_model.h"
#include "screens/race_hud_ui_view.h"

class RaceHudUIController {
 public:
  explicit RaceHudUIController(engine::World& world) : world_(world), view(world) {}
  // A new race: the view, hidden, and the model measuring to the goal line.
  void createView();
  // Every frame: while Playing, the model reads the racers and the view shows it.
  void update();
  void deleteView();

 private:
  engine::World& world_;
  bool created_ = false;

 public:
  RaceHudUIModel model;
  RaceHudUIView view;
};

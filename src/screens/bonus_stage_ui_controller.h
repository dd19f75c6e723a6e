#pragma once
// Shows the bonus stage's timer: created when the timer starts, gone at its end or at the goal.
#include "screens/bonus_stage_ui_view.h"
#include "screens/ingame_bonus_stage_ui_model.h"

class BonusStageUIController {
 public:
  explicit BonusStageUIController(engine::World& world) : view(world) {}
  void createView();
  void update();
  void deleteView();

  BonusStageUIView view;

 private:
  void OnChangeState(IngameBonusStageUIModel::State state);
};

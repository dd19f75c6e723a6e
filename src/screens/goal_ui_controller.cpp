/*
 * Joins the goal view and the goal model: a press ends the model's goal state, and the model's
 * state change shows, hides or deletes the view.
 */
#include "screens/goal_ui_controller.h"

#include "registry/model_manager.h"

void GoalUIController::createView() {
  _GoalUIView.create();
  IngameGoalUIModel& model = ModelManager::IngameGoalUIModel();
  _GoalUIView.SetTouchDelegate([] { ModelManager::IngameGoalUIModel().EndGoal(); });
  model.DelegateChangeState = [this](IngameGoalUIModel::State state) {
    switch (state) {
      case IngameGoalUIModel::State::NONE:
        _GoalUIView.setActive(false);
        break;
      case IngameGoalUIModel::State::MAIN:
        _GoalUIView.setActive(true);
        break;
      case IngameGoalUIModel::State::END:
        _GoalUIView.setActive(false);
        _GoalUIView.delete_();
        break;
    }
  };
  // Comes last because it reports MAIN at once through the callback set above; started earlier,
  // that change would go unheard.
  model.StartGoal();
}

void GoalUIController::update() {
  ModelManager::IngameGoalUIModel().Update();
}

void GoalUIController::deleteView() {
  _GoalUIView.delete_();
}

/*
 * Creates the goal prefab and looks for its press component, inactive objects included.
 * SetTouchDelegate() needs create() first, as it drops the callback when no component is held.
 */
#include "screens/goal_ui_view.h"

#include "engine/core/log.h"
#include "screens/goal_ui_component.h"

void GoalUIView::create() {
  prefav.Create(world_, PATH, "GoalCanvasPrefab");
  engine::SceneObject* root = prefav.root();
  goalUIComponent = root ? root->GetComponentInChildren<GoalUIComponent>(true) : nullptr;
  if (root && !goalUIComponent) prefav.ReportMissing("", "GoalUIComponent");
}

void GoalUIView::SetTouchDelegate(std::function<void()> callback) {
  if (goalUIComponent) goalUIComponent->DelegateOnPressed = std::move(callback);
}

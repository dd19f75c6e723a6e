#pragma once
// The goal screen: a full-screen touch panel; a press anywhere ends it.
#include <functional>

#include "screens/screen_view.h"

class GoalUIComponent;

class GoalUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/GoalTouch_UIPrefab";
  explicit GoalUIView(engine::World& world) : ScreenView(world, {&prefav}) {}
  void create();
  void SetTouchDelegate(std::function<void()> callback);

  screens::ViewInstance prefav;
  screens::WidgetRef<GoalUIComponent> goalUIComponent;
};

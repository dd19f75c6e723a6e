#pragma once
// The goal screen: a full-screen touch panel; a press anywhere ends it.
#include <functional>

#include "screens/view_instance.h"

class GoalUIComponent;

class GoalUIView {
 public:
  static constexpr const char* PATH = "Prefab/UI/GoalTouch_UIPrefab";
  explicit GoalUIView(engine::World& world) : world_(world) {}
  void create();
  void delete_();
  void setActive(bool active) { prefav.SetActive(active); }
  void setParent(engine::SceneObject* parent) { prefav.SetParent(parent); }
  void SetTouchDelegate(std::function<void()> callback);

  screens::ViewInstance prefav;
  GoalUIComponent* goalUIComponent = nullptr;

 private:
  engine::World& world_;
};

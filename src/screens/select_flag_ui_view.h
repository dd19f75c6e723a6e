#pragma once
// The flag popup: 16 flag buttons, a check mark on the chosen one.
#include <functional>
#include <vector>

#include "screens/view_instance.h"

namespace engine {
class Button;
}

class SelectFlagUIView {
 public:
  static constexpr const char* PATH = "Prefab/UI/SelectFlagsPopup_UIPrefab";
  static constexpr int FLAG_NUM = 16;
  explicit SelectFlagUIView(engine::World& world) : world_(world) {}
  void create();
  void delete_();
  void setActive(bool active) { root.SetActive(active); }
  void setParent(engine::SceneObject* parent) { root.SetParent(parent); }
  // Check mark on flag `id` only; none for an id outside 1..16.
  void SetId(int id);

  std::function<void(int)> DelegateChangeFlagId;
  screens::ViewInstance root;
  std::vector<engine::Button*> buttons;
  std::vector<engine::SceneObject*> checkBoxs;

 private:
  engine::World& world_;
};

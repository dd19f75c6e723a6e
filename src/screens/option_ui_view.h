#pragma once
// The option popup: sound effects and vibration on or off, taking effect at once.
#include <functional>

#include "screens/view_instance.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class OptionUIView {
 public:
  static constexpr const char* PATH = "Prefab/UI/OptionPopup_UIPrefab";
  explicit OptionUIView(engine::World& world) : world_(world) {}
  void create();
  void delete_();
  void setActive(bool active) { root.SetActive(active); }
  void setParent(engine::SceneObject* parent) { root.SetParent(parent); }
  void setButtonReturn(std::function<void()> action);

  screens::ViewInstance root;
  engine::Button* buttonReturn = nullptr;
  engine::Toggle* toggleSE = nullptr;
  engine::Toggle* toggleVib = nullptr;

 private:
  engine::World& world_;
};

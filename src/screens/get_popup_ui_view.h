#pragma once
// The unlock popup of the result screen: the icon of the next newly unlocked costume and the
// offer to buy it. After a purchase both buttons ignore presses until the popup is removed.
#include <functional>
#include <string>

#include "screens/view_instance.h"

namespace engine {
class Button;
}

class GetPopupUIView {
 public:
  static constexpr const char* PATH = "Prefab/UI/GetPopup_UIPrefab";
  explicit GetPopupUIView(engine::World& world) : world_(world) {}
  void create();
  void delete_();
  void setActive(bool active) { root.SetActive(active); }
  void setParent(engine::SceneObject* parent) { root.SetParent(parent); }
  // The purchase first, then `action`.
  void SetOkButtonDelegate(std::function<void()> action);
  void SetCancelButtonDelegate(std::function<void()> action);
  void SetupView(int price, const std::string& iconName);

  screens::ViewInstance root;
  engine::Button* okButton = nullptr;
  engine::Button* cancelButton = nullptr;
  std::function<void()> BuyDelegate;

 private:
  engine::World& world_;
};

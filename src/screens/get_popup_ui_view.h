#pragma once
// The unlock popup of the result screen: the icon of the next newly unlocked costume and the
// offer to buy it. After a purchase both buttons ignore presses until the popup is removed.
#include <functional>
#include <string>

#include "screens/screen_view.h"

namespace engine {
class Button;
}

class GetPopupUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/GetPopup_UIPrefab";
  explicit GetPopupUIView(engine::World& world) : ScreenView(world, {&root}) {}
  void create();
  void delete_() override;
  // The purchase first, then `action`.
  void SetOkButtonDelegate(std::function<void()> action);
  void SetCancelButtonDelegate(std::function<void()> action);
  void SetupView(int price, const std::string& iconName);

  screens::ViewInstance root;
  screens::WidgetRef<engine::Button> okButton;
  screens::WidgetRef<engine::Button> cancelButton;
  std::function<void()> BuyDelegate;
};

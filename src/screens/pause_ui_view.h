#pragma once
// The pause panel over a race: the title, a resume button and a give-up button.
#include <functional>

#include "screens/screen_view.h"

namespace engine {
class Button;
}  // namespace engine

class PauseUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/PausePopup_UIPrefab";
  static constexpr const char* RESUME = "Canvas/Panel_Pause/Image_Window/Button_Resume";
  static constexpr const char* GIVE_UP = "Canvas/Panel_Pause/Image_Window/Button_GiveUp";

  explicit PauseUIView(engine::World& world) : ScreenView(world, {&root}) {}
  void create();
  // Each button's one action (the tap feedback comes first).
  void SetResume(std::function<void()> action);
  void SetGiveUp(std::function<void()> action);

  screens::ViewInstance root;

 private:
  screens::WidgetRef<engine::Button> resume_;
  screens::WidgetRef<engine::Button> giveUp_;
};

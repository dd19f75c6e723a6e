#pragma once
// The option popup: sound effects and vibration on or off, taking effect at once.
#include <functional>

#include "screens/screen_view.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class OptionUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/OptionPopup_UIPrefab";
  explicit OptionUIView(engine::World& world) : ScreenView(world, {&root}) {}
  void create();
  void setButtonReturn(std::function<void()> action);

  screens::ViewInstance root;
  screens::WidgetRef<engine::Button> buttonReturn;
  screens::WidgetRef<engine::Toggle> toggleSE;
  screens::WidgetRef<engine::Toggle> toggleVib;
};

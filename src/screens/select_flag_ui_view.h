#pragma once
// The flag popup: 16 flag buttons, a check mark on the chosen one.
#include <functional>
#include <vector>

#include "screens/screen_view.h"

namespace engine {
class Button;
}

class SelectFlagUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/SelectFlagsPopup_UIPrefab";
  static constexpr int FLAG_NUM = 16;
  explicit SelectFlagUIView(engine::World& world) : ScreenView(world, {&root}) {}
  void create();
  void delete_() override;
  // Check mark on flag `id` only; none for an id outside 1..16.
  void SetId(int id);

  std::function<void(int)> DelegateChangeFlagId;
  screens::ViewInstance root;
  std::vector<screens::WidgetRef<engine::Button>> buttons;
  std::vector<screens::WidgetRef<engine::SceneObject>> checkBoxs;
};

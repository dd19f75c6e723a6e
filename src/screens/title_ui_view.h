#pragma once
// The title screen: Start, Option, Change and the flag button, the name field, the title logo for
// the device language, the bonus-stage badge and the straight-wins badge.
#include <functional>
#include <string>
#include <vector>

#include "screens/screen_view.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

class TitleUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/Title_UIPrefab";
  static constexpr const char* FLAGS_PATH =
      "Canvas/Title/Image_Input_Select/Image_Base/Button_Select_Flags/Icon_Flags_UIPrefab/Canvas/"
      "Flags";
  static constexpr int STRAIGHT_WINS_MAX = 99;

  explicit TitleUIView(engine::World& world) : ScreenView(world, {&root}) {}
  void create();

  // Each replaces the listeners added by code with the one action.
  void setButtonStartAction(std::function<void()> action);
  void setButtonOptionAction(std::function<void()> action);
  void setButtonMaskChangeAction(std::function<void()> action);
  void setButtonSelectFlagAction(std::function<void()> action);
  void SetName(const std::string& name);
  void addEndEditName(std::function<void(const std::string&)> callback);
  void setActiveFlagID(int id);
  void setActiveBonus(bool active);
  // Hidden below 2; shows at most 99.
  void setNumberStraightWins(int num);

  screens::ViewInstance root;
  screens::WidgetRef<engine::Button> buttonStart;
  screens::WidgetRef<engine::Button> buttonOption;
  screens::WidgetRef<engine::Button> buttonChangeMask;
  screens::WidgetRef<engine::Button> buttonSelectFlag;
  screens::WidgetRef<engine::InputField> inputField;
  screens::WidgetRef<engine::SceneObject> bonus;
  screens::WidgetRef<engine::SceneObject> straightWins;
  screens::WidgetRef<engine::Text> straightWinsText;
  std::vector<screens::WidgetRef<engine::SceneObject>> flags;
};

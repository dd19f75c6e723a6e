#pragma once
// The title screen: Start, Option, Change and the flag button, the name field, the title logo for
// the device language, the bonus-stage badge and the straight-wins badge.
#include <functional>
#include <string>
#include <vector>

#include "screens/view_instance.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

class TitleUIView {
 public:
  static constexpr const char* PATH = "Prefab/UI/Title_UIPrefab";
  static constexpr const char* FLAGS_PATH =
      "Canvas/Title/Image_Input_Select/Image_Base/Button_Select_Flags/Icon_Flags_UIPrefab/Canvas/"
      "Flags";
  static constexpr int STRAIGHT_WINS_MAX = 99;

  explicit TitleUIView(engine::World& world) : world_(world) {}
  void create();
  void delete_();
  void setActive(bool active) { root.SetActive(active); }
  void setParent(engine::SceneObject* parent) { root.SetParent(parent); }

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
  engine::Button* buttonStart = nullptr;
  engine::Button* buttonOption = nullptr;
  engine::Button* buttonChangeMask = nullptr;
  engine::Button* buttonSelectFlag = nullptr;
  engine::InputField* inputField = nullptr;
  engine::SceneObject* bonus = nullptr;
  engine::SceneObject* straightWins = nullptr;
  engine::Text* straightWinsText = nullptr;
  std::vector<engine::SceneObject*> flags;

 private:
  engine::World& world_;
};

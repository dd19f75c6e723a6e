#pragma once
// The race HUD's canvas: the place ("2nd" and "/ 5"), the coin count and the progress bar with
// the player's marker. Each setter touches its widget only when what it shows changes, so a
// frame of a race that changes nothing costs no layout or text shaping.
#include <functional>
#include <string>

#include "screens/screen_view.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

class RaceHudUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/RaceHud_UIPrefab";

  explicit RaceHudUIView(engine::World& world) : ScreenView(world, {&prefab}) {}
  // Builds the canvas hidden.
  void create();
  void SetPlace(int place, int racers);
  void SetPlaceVisible(bool visible);
  void SetCoins(int coins);
  // 0 at the start, 1 at the goal.
  void SetProgress(float progress);
  // The pause button's action (the tap feedback comes first).
  void SetPause(std::function<void()> action);

  // "1st", "2nd", "3rd", "4th", ...
  static std::string Ordinal(int place);

  screens::ViewInstance prefab;

 private:
  screens::WidgetRef<engine::SceneObject> placeGroup_;
  screens::WidgetRef<engine::Text> placeText_;
  screens::WidgetRef<engine::Text> racersText_;
  screens::WidgetRef<engine::Text> coinText_;
  screens::WidgetRef<engine::RectTransform> fill_;
  screens::WidgetRef<engine::RectTransform> marker_;
  screens::WidgetRef<engine::Button> pause_;
  int place_ = -1, racers_ = -1, coins_ = -1;
  int progressStep_ = -1;  // the progress in steps of 1/500 last shown
};

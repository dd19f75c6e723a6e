/*
 * Holds the countdown and the finish banner as separate instances, so either can show without the
 * other.
 */
#pragma once
// The bonus stage's timer and its finish banner.
#include "screens/screen_view.h"

namespace engine {
class Text;
}

class BonusStageUIView : public screens::ScreenView {
 public:
  static constexpr const char* FINISH_PATH = "Prefab/UI/BonusStage_Finish_UIPrefab";
  static constexpr const char* COUNTDOWN_PATH = "Prefab/UI/BonusStage_CountDown_UIPrefab";

  // The base is built before these members, so it gets only their addresses here.
  explicit BonusStageUIView(engine::World& world)
      : ScreenView(world, {&prefabCountDown, &prefabFinish}) {}
  void create();
  void setActiveCountDown(bool active) { prefabCountDown.SetActive(active); }
  void setActiveFinish(bool active) { prefabFinish.SetActive(active); }
  // Whole seconds in plain digits.
  void SetTime(int seconds);

  screens::ViewInstance prefabFinish;
  screens::ViewInstance prefabCountDown;
  // Belongs to prefabCountDown, so create fills it after that prefab.
  screens::WidgetRef<engine::Text> timeText;
};

#pragma once
// The bonus stage's timer and its finish banner.
#include "screens/view_instance.h"

namespace engine {
class Text;
}

class BonusStageUIView {
 public:
  static constexpr const char* FINISH_PATH = "Prefab/UI/BonusStage_Finish_UIPrefab";
  static constexpr const char* COUNTDOWN_PATH = "Prefab/UI/BonusStage_CountDown_UIPrefab";

  explicit BonusStageUIView(engine::World& world) : world_(world) {}
  void create();
  void delete_();
  void setActiveCountDown(bool active) { prefabCountDown.SetActive(active); }
  void setActiveFinish(bool active) { prefabFinish.SetActive(active); }
  void setParent(engine::SceneObject* parent) { prefabCountDown.SetParent(parent); }
  // Whole seconds in plain digits.
  void SetTime(int seconds);

  screens::ViewInstance prefabFinish;
  screens::ViewInstance prefabCountDown;
  engine::Text* timeText = nullptr;

 private:
  engine::World& world_;
};

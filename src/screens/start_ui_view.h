#pragma once
// The countdown screen: the bonus-stage banner, and the start canvas with the numbers 3, 2, 1,
// the start image and the tutorial popup.
#include "screens/view_instance.h"

class StartUIView {
 public:
  static constexpr const char* BONUS_PATH = "Prefab/UI/BonusStage_Start_UIPrefab";
  static constexpr const char* START_PATH = "Prefab/UI/Start_UIPrefab";

  explicit StartUIView(engine::World& world) : world_(world) {}
  // Builds both canvases with everything hidden.
  void create();
  void delete_();
  void setActive(bool active);  // the start canvas
  void setParent(engine::SceneObject* parent);

  void DispBonusStart();
  void DispTutorial(bool show);
  void DispNumber3() { DispOnly(number3); }
  void DispNumber2() { DispOnly(number2); }
  void DispNumber1() { DispOnly(number1); }
  void DispStart() { DispOnly(start); }

  screens::ViewInstance bonusCanvasPrefab;
  screens::ViewInstance startCanvasPrefab;
  engine::SceneObject* start = nullptr;
  engine::SceneObject* number1 = nullptr;
  engine::SceneObject* number2 = nullptr;
  engine::SceneObject* number3 = nullptr;
  engine::SceneObject* tutorial = nullptr;

 private:
  void HideImages();
  // Hides the banner and shows the start canvas with only `image`.
  void DispOnly(engine::SceneObject* image);
  engine::World& world_;
};

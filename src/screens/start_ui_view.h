#pragma once
// The countdown screen: the bonus-stage banner, and the start canvas with the numbers 3, 2, 1,
// the start image and the tutorial popup; the course's name above either.
#include <string>

#include "screens/screen_view.h"

namespace engine {
class Text;
}

class StartUIView : public screens::ScreenView {
 public:
  static constexpr const char* BONUS_PATH = "Prefab/UI/BonusStage_Start_UIPrefab";
  static constexpr const char* START_PATH = "Prefab/UI/Start_UIPrefab";

  // The start canvas is the one shown, hidden and re-parented as the view.
  explicit StartUIView(engine::World& world)
      : ScreenView(world, {&startCanvasPrefab, &bonusCanvasPrefab}) {}
  // Builds both canvases with everything hidden.
  void create();

  void DispBonusStart();
  void DispTutorial(bool show);
  void DispNumber3() { DispOnly(number3); }
  void DispNumber2() { DispOnly(number2); }
  void DispNumber1() { DispOnly(number1); }
  void DispStart() { DispOnly(start); }
  // The course's name on both canvases; an empty name hides its plate.
  void SetCourseName(const std::string& name);

  screens::ViewInstance bonusCanvasPrefab;
  screens::ViewInstance startCanvasPrefab;
  screens::WidgetRef<engine::SceneObject> start;
  screens::WidgetRef<engine::SceneObject> number1;
  screens::WidgetRef<engine::SceneObject> number2;
  screens::WidgetRef<engine::SceneObject> number3;
  screens::WidgetRef<engine::SceneObject> tutorial;
  screens::WidgetRef<engine::Text> startCourseName;
  screens::WidgetRef<engine::Text> bonusCourseName;

 private:
  void HideImages();
  // Hides the banner and shows the start canvas with only `image`.
  void DispOnly(engine::SceneObject* image);
};

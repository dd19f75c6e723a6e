#pragma once
// The matching screen: the matching and OK messages, the progress bar and the pedestal for the
// number of racers.
#include "screens/screen_view.h"

namespace engine {
class SceneObject;
class Slider;
}  // namespace engine

class LoadingUIView : public screens::ScreenView {
 public:
  static constexpr const char* PATH = "Prefab/UI/Loading_UIPrefab";
  explicit LoadingUIView(engine::World& world) : ScreenView(world, {&root}) {}
  void create();
  void DispMatching();
  void DispOK();
  void SetSliderValue(float value);

  screens::ViewInstance root;
  screens::WidgetRef<engine::SceneObject> matchingText;
  screens::WidgetRef<engine::SceneObject> okText;
  screens::WidgetRef<engine::Slider> slider;

 private:
  static void WidenDiscs(engine::SceneObject& pedestal);
};

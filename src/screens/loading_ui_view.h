#pragma once
// The matching screen: the matching and OK messages, the progress bar and the pedestal for the
// number of racers.
#include "screens/view_instance.h"

namespace engine {
class Slider;
}

class LoadingUIView {
 public:
  static constexpr const char* PATH = "Prefab/UI/Loading_UIPrefab";
  explicit LoadingUIView(engine::World& world) : world_(world) {}
  void create();
  void delete_();
  void setActive(bool active) { root.SetActive(active); }
  void setParent(engine::SceneObject* parent) { root.SetParent(parent); }
  void DispMatching();
  void DispOK();
  void SetSliderValue(float value);

  screens::ViewInstance root;
  engine::SceneObject* matchingText = nullptr;
  engine::SceneObject* okText = nullptr;
  engine::Slider* slider = nullptr;

 private:
  engine::World& world_;
};

/*
 * Holds the two banners as separate prefab instances, each switched on or off on its own. create()
 * builds both from their paths and comes before the setters.
 */
#pragma once
// The victory and the defeat banner before a bonus stage.
#include "screens/screen_view.h"

class EvaluationUIView : public screens::ScreenView {
 public:
  static constexpr const char* VICTORY_PATH = "Prefab/UI/Victory_UIPrefab";
  static constexpr const char* DEFEAT_PATH = "Prefab/UI/Defeat_UIPrefab";
  // The base is constructed before the two members, so at this point only their addresses are
  // usable.
  explicit EvaluationUIView(engine::World& world)
      : ScreenView(world, {&prefabVictory, &prefabDefeat}) {}
  void create() {
    prefabVictory.Create(world_, VICTORY_PATH);
    prefabDefeat.Create(world_, DEFEAT_PATH);
  }
  void setActiveVictory(bool active) { prefabVictory.SetActive(active); }
  void setActiveDefeat(bool active) { prefabDefeat.SetActive(active); }

  screens::ViewInstance prefabVictory;
  screens::ViewInstance prefabDefeat;
};

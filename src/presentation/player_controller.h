#pragma once
// Puts the player's racer on screen: builds its view from the saved costume, drives the charge
// gauge and the running animation's speed, and shows the rank over its head at the goal.
#include <memory>

namespace engine {
class World;
}
class PlayerView;

class PlayerController {
 public:
  explicit PlayerController(engine::World& world);
  ~PlayerController();

  void createView();
  // Every frame in every phase: the racer's step, then its loop sounds.
  void update();
  void deleteView();

  PlayerView& view() { return *_PlayerView; }

 private:
  void OnChargePower(float power);
  void OnGoalRank(int index);

  std::unique_ptr<PlayerView> _PlayerView;  // reused for every race
  bool chargeFull_ = false;                 // the gauge stood full last frame
};

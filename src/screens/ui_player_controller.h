#pragma once
// Builds podium characters from the five podium models: the player alone for the title and the
// evaluation screens, the player and the race's rivals on the matching screen's pedestal. They
// are ordinary racer views fixed to the main camera.
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class World;
}
class CharacterView;
class PlayerView;
class IngameUICharacterModel;

class UIPlayerController {
 public:
  explicit UIPlayerController(engine::World& world);
  ~UIPlayerController();

  // The player's character in the title poses.
  void createView();
  // Every character of the matching screen.
  void createLoadingView();
  // The player's character in the evaluation poses.
  void createEvaluationView();
  void update();
  void deleteView();

  PlayerView& player() { return *playerView; }
  const std::vector<std::unique_ptr<CharacterView>>& loadingViews() const { return views; }

  // The fixed costumes of the rivals on the pedestal, by NPC index 0..3 (head, body).
  static constexpr int NPC_HEAD_IDS[4] = {5, 9, 13, 17};
  static constexpr int NPC_BODY_IDS[4] = {2, 3, 4, 5};

 private:
  struct Pose {
    engine::Vec3 position, rotation, scale;
  };
  void CreatePlayer(const Pose& title, const Pose& change);
  // Keeps the character at its offsets every frame.
  static void InstallOffsetDelegates(IngameUICharacterModel& model, CharacterView& view);
  void UnlinkCameraFollow(bool placeFirst);
  static void DetachViewCallbacks(IngameUICharacterModel& model);

  engine::World& world_;
  std::unique_ptr<PlayerView> playerView;
  std::vector<std::unique_ptr<CharacterView>> views;
};

#pragma once
// The course as the racers meet it: coin pickups and fall volumes among a racer's trigger
// overlaps, and the calls that tell the course view to start, show, hide and play a pickup.
// An overlap names the other side by its collider or by that collider's scene object.
#include <functional>

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

class IngameCharacterModel;

class IngameStageModel {
 public:
  // A new race on this course (also sent by the countdown when it begins).
  void Startup();
  // Only the player collects coins: a coin counts once, though every touch shows the pickup.
  void CheckCoinCollider(IngameCharacterModel& racer, const engine::SceneObject& other);
  void CheckCoinCollider(IngameCharacterModel& racer, const engine::Collider& other);
  // Any racer entering a fall volume is put back on the course.
  void CheckFallCollider(IngameCharacterModel& racer, const engine::SceneObject& other);
  void CheckFallCollider(IngameCharacterModel& racer, const engine::Collider& other);
  // Drops the course view's callbacks; the show/hide callback stays.
  void ClearDelegate();
  // The matching and evaluation screens hide the course while they are up.
  void SetActive(bool active);

  std::function<void()> DelegateStartup;
  std::function<void(const engine::SceneObject& coin)> DelegateGetCoin;
  std::function<void(bool)> DelegateSetActive;
};

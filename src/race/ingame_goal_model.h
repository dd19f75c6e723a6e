#pragma once
// The goal order: racers in the order they crossed the line, which gives each its place (0 for
// the winner). When the player finishes, the computer racers still running are placed behind it
// by how near they are to the goal; when every computer racer is in, the player is placed last.
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

class IngameCharacterModel;

class IngameGoalModel {
 public:
  virtual ~IngameGoalModel() = default;

  // Empties the order for a new race.
  void Startup();
  virtual void Update() {}
  // A racer's trigger overlap: only the volume named "GoalCollider" counts, and a racer keeps
  // its first place. A collider stands for its scene object (name and position).
  void CheckGoalIn(IngameCharacterModel& racer, const engine::SceneObject& other);
  void CheckGoalIn(IngameCharacterModel& racer, const engine::Collider& other);
  // Puts the racer in next, placing nobody else (the bonus stage's time running out).
  void ForceGoalIn(IngameCharacterModel& racer);
  // The player gives up: every computer racer still running is placed first, nearest to the
  // goal first, then the player is forced in last.
  void GiveUp(IngameCharacterModel& player);
  bool IsPlayerGoal() const;
  const std::vector<IngameCharacterModel*>& GetGoalModels() const { return GoalModels; }

  // Finished racers in finishing order; the registry owns the racers.
  std::vector<IngameCharacterModel*> GoalModels;
  // Set by the in-game controller: the race state becomes Goal.
  std::function<void()> DelegateGoalPlayer;

 private:
  bool Contains(const IngameCharacterModel& racer) const;
  // The computer racers of this race not yet in, nearest to the goal volume first.
  std::vector<IngameCharacterModel*> RunnersByDistance(const engine::Vec3& goalPos) const;
  // The player is in: GOAL sounds, then the race state becomes Goal.
  void OnPlayerGoal();
};

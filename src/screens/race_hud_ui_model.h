#pragma once
// What the race HUD shows, worked out every frame from the racers: the player's place among the
// racers, the coins it has picked up this race and how far along the course it is. For display
// only: the goal order alone decides the places.
//
// The place counts the racers already in the goal order and, of those still running, the ones
// with less of the course left to the goal line than the player (CourseDistance: along the
// course, to the line at floor height), so the racer shown ahead is the one that crosses first on
// a bend as on a straight; once the player is in, its place is its goal place.
#include <functional>

#include "engine/core/math.h"

class IngameCharacterModel;

class RaceHudUIModel {
 public:
  // Metres left to the goal line from a position on the course.
  using DistanceToGoal = std::function<float(const engine::Vec3&)>;

  // A new race, measured by `toGoal`.
  void Startup(DistanceToGoal toGoal);
  // Reads the player and the race's computer racers; the first call takes the player's place as
  // the start of the progress bar.
  void Update();

  int place() const { return place_; }          // 1 for the leader
  int racers() const { return racers_; }        // the player and the race's computer racers
  int coins() const { return coins_; }          // picked up by the player this race
  float progress() const { return progress_; }  // 0 at the start, 1 at the goal line

  // The place of `player` among `player` and `rivals` (racers, goal order, distance left).
  static int PlaceOf(const IngameCharacterModel& player, const IngameCharacterModel* const* rivals,
                     int rivalCount, const DistanceToGoal& toGoal);

 private:
  DistanceToGoal toGoal_;
  float startDistance_ = -1;  // metres from the start to the goal; below 0 until the first Update
  int place_ = 1;
  int racers_ = 1;
  int coins_ = 0;
  float progress_ = 0;
};

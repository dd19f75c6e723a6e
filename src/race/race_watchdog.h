#pragma once
// The last resort against a race that can never end: a broken course with no way to the goal, or
// a runner wedged where nothing moves it. A race in which the player's runner comes no nearer the
// goal for PUT_BACK_AFTER seconds has it put back on the course as after a fall; when it still
// comes no nearer for END_AFTER seconds more, the race ends as a forced goal. A race that plays
// never comes near either, and a player who leaves the race alone for a minute and a half has
// given it up (the pause panel stops this clock with the race's).
class RaceWatchdog {
 public:
  static constexpr float PUT_BACK_AFTER = 60.0f;  // seconds of game time
  static constexpr float END_AFTER = 30.0f;       // seconds after the runner is put back
  static constexpr float PROGRESS = 1.0f;         // world units nearer the goal than ever before

  enum class Action { None, PutBack, ForceGoal };

  // A new race.
  void Startup();
  // One frame of `dt` seconds (0 while paused) with the runner `distanceToGoal` from the goal.
  Action Update(float dt, float distanceToGoal);

 private:
  bool started_ = false;
  float nearest_ = 0;  // the nearest the runner has come
  float idle_ = 0;     // seconds since it last came PROGRESS nearer
  bool putBack_ = false;
};

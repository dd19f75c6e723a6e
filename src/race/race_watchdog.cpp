/*
 * Times how long the runner goes without progress, escalating from a put-back to a forced goal.
 */
#include "race/race_watchdog.h"

#include <cmath>

void RaceWatchdog::Startup() {
  *this = RaceWatchdog();
}

RaceWatchdog::Action RaceWatchdog::Update(float dt, float distanceToGoal) {
  // Small gains add up against nearest_: from 50, 49.5 keeps idling but 49 resets the clock.
  if (!started_ || (std::isfinite(distanceToGoal) && distanceToGoal <= nearest_ - PROGRESS)) {
    started_ = true;
    nearest_ = std::isfinite(distanceToGoal) ? distanceToGoal : 0;
    idle_ = 0;
    putBack_ = false;
    return Action::None;
  }
  idle_ += dt;
  if (!putBack_ && idle_ >= PUT_BACK_AFTER) {
    putBack_ = true;
    idle_ = 0;
    return Action::PutBack;
  }
  if (putBack_ && idle_ >= END_AFTER) {
    *this = RaceWatchdog();
    return Action::ForceGoal;
  }
  return Action::None;
}

#include "util/timer_delegate.h"

#include <utility>

#include "engine/core/time.h"
#include "util/game_context.h"

TimerDelegate::TimerDelegate(float t, std::function<bool()> a)
    : action(std::move(a)), lastTime(t), maxTime(t) {}

bool TimerDelegate::update() {
  lastTime -= GameContext::clock().deltaTime();
  if (lastTime > 0) return false;
  if (action && action()) {
    // A repeating timer waits a whole interval again; the overshoot of this frame is dropped.
    lastTime = maxTime;
    return false;
  }
  action = nullptr;
  return true;
}

#pragma once
// One pending timed callback of a TimerDelegateManager.
#include <functional>

class TimerDelegate {
 public:
  // Waits `t` seconds of frame time before calling `a`.
  TimerDelegate(float t, std::function<bool()> a);

  // One tick of frame time. True when the entry has finished and is to be removed; an action
  // that returns true re-arms the entry for another full interval instead.
  bool update();

  std::function<bool()> action;  // may be empty: the entry then just finishes when due
  float lastTime;                // seconds left until the next call
  const float maxTime;           // the interval, seconds
};

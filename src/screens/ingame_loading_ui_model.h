#pragma once
// The matching screen's timeline: the rivals appear one by one at random gaps, the progress bar
// fills over four seconds, the OK message comes at four seconds and the screen ends a second
// later.
#include <functional>

#include "util/timer_delegate_manager.h"

class IngameLoadingUIModel {
 public:
  static constexpr float PLANE_DISTANCE_UI_BG = 16;  // depth of the matching background layer
  static constexpr float loadingTimeMax = 4;         // seconds of matching
  static constexpr float endTimeMax = 1;             // seconds from OK to the end
  static constexpr float NPC_GAP_MIN = 0.5f;         // seconds between two rivals appearing
  static constexpr float NPC_GAP_MAX = 1.2f;

  void Startup();
  // Advances the timers and the progress by the frame time.
  void Update();
  // Progress 0..1.
  float GetTimeRate() const;

  std::function<void(float)> UpdateTimeRateDelegate;
  std::function<void()> CountDownEndDelegate;
  std::function<void()> LoadingEndDelegate;
  std::function<void(int)> NPCActiveTimingDelegate;

  float loadingTime = 0;  // seconds of matching left
  TimerDelegateManager timerDelegateManager;
};

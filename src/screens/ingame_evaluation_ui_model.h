#pragma once
// The victory or defeat screen before a bonus stage: the podium character celebrates or mourns
// for five seconds, then the screen ends.
#include <functional>

#include "util/timer_delegate_manager.h"

class IngameEvaluationUIModel {
 public:
  static constexpr float EvaluationTimeMax = 5;  // seconds on screen

  // Poses the podium character and starts the five-second wait.
  void Startup();
  void Update() { timerDelegateManager.update(); }
  void SetWinPlayer(bool win) { isWinPlayer = win; }
  bool IsWinPlayer() const { return isWinPlayer; }

  std::function<void()> EvaluationEndDelegate;
  TimerDelegateManager timerDelegateManager;
  bool isWinPlayer = false;  // written by the result screen
};

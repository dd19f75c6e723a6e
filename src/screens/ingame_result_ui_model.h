#pragma once
// The result screen's state machine and point rules: base points by place and coins, counted
// up to the final points with the win-streak and reward multipliers, then the unlock popups, the
// review request once, and the main state with the reward and title buttons.
#include <functional>
#include <vector>

#include "race/ingame_disp_coin_model.h"
#include "util/timer_delegate_manager.h"

class IngameCharacterModel;

class IngameResultUIModel {
 public:
  enum class State {
    NONE = 0,
    POINT_DISP = 1,
    POINT_UP = 2,
    GETPOPUP_START = 3,
    GETPOPUP = 4,
    GETPOPUP_END = 5,
    REVIEW = 6,
    MAIN = 7,
    END = 8
  };
  using Racers = std::vector<IngameCharacterModel*>;

  static constexpr float WAIT_TIME = 1.5f;          // seconds after a popup purchase
  static constexpr float bonusScaleTimeMax = 0.2f;  // seconds of the bonus labels' grow-in
  static constexpr float POINT_STEP_TIME = 0.5f;    // seconds of POINT_DISP and of POINT_UP
  static constexpr float TITLE_BUTTON_DELAY = 1;    // seconds from MAIN to the title button
  static constexpr int ROW_MAX = 5;

  void ChangeState(State newState);
  void Update();
  // Takes this race's new unlocks as the popup queues, then moves on.
  void StartResult();
  // The next popup, else the review request once, else MAIN.
  void NextResultState();
  // After a popup purchase: GETPOPUP_END in WAIT_TIME seconds.
  void WaitPopupEnd();
  // Only in MAIN: a lost race without the reward ends the streak; then END.
  void EndResult();
  void GetReward() { isReward = true; }
  void SetLose(bool lose) { isLose = lose; }
  bool GetLose() const { return isLose; }
  void SetDispTitleButton(bool show) {
    if (DispTitleButtonDelegate) DispTitleButtonDelegate(show);
  }
  State GetState() const { return state; }

  // The first queued id, removed; -1 when the queue is empty.
  int PopNewHead() { return Pop(newHead); }
  int PopNewBody() { return Pop(newBody); }
  int PopNewMotion() { return Pop(newMotion); }

  // At most five racers from the first that is the player or among the last five.
  Racers PickupGoalModels(const Racers& racers) const;
  // Reward times streak multiplier per racer (1 for every computer racer).
  std::vector<float> CalcPointRate(const Racers& racers) const;
  int CalcResultPoint(const IngameCharacterModel& racer) const;
  std::vector<int> CalcResultPoint(const Racers& racers) const;
  // One counter per shown row, at the base points before any multiplier.
  void InitPoint(const Racers& racers);
  // Each row's counter runs to its final points.
  void UpdatePoint(const Racers& racers);

  std::function<void(float)> DelegateUpdateBonusScale;  // 0..1
  bool isReward = false;
  bool isLose = false;
  std::vector<int> newHead, newBody, newMotion;
  float bonusScaleTime = bonusScaleTimeMax;
  bool IsDispBonus = false;
  std::vector<IngameDispCoinModel> DispCoinModel;
  State state = State::NONE;
  std::function<void(State)> DelegateChangeState;
  TimerDelegateManager timerDelegateManager;
  std::function<void(bool)> DispTitleButtonDelegate;

 private:
  static int Pop(std::vector<int>& queue);
  float RateOf(const IngameCharacterModel& racer) const;
  // Base points of a place: FirstRank1 for the winner .. FirstRank5 for fifth and later.
  static int BasePoint(int goalIndex);
  void After(float seconds, std::function<void()> action);
};

const char* ToString(IngameResultUIModel::State state);

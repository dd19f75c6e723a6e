/*
 * Runs the result screen as a state machine and works out its points. POINT_DISP leads by timer to
 * POINT_UP and then to StartResult(), which fetches the new costumes and lets NextResultState()
 * choose between popup, review and MAIN; EndResult() leaves from MAIN only. The counters start at
 * the plain points from InitPoint(), and POINT_UP sends them to the totals with the rates applied,
 * so InitPoint() has to come first. isLose and isReward shape those rates and are reset on
 * leaving.
 */
#include "screens/ingame_result_ui_model.h"

#include <algorithm>

#include "data/parameter_list_model.h"
#include "engine/core/time.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "registry/model_manager.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

namespace {
using PID = ParameterListModel::PARAMETER_ID;
}

int IngameResultUIModel::Pop(std::vector<int>& queue) {
  // -1 stands for an empty queue, so it can't serve as a costume id.
  if (queue.empty()) return -1;
  const int id = queue.front();
  queue.erase(queue.begin());
  return id;
}

void IngameResultUIModel::After(float seconds, std::function<void()> action) {
  timerDelegateManager.AddDelegate(seconds, [action = std::move(action)] {
    action();
    return false;
  });
}

void IngameResultUIModel::ChangeState(State newState) {
  // Entering a state schedules timers, so a repeated request must stop here or they would be added
  // twice.
  if (newState == state) return;
  state = newState;
  if (newState == State::POINT_DISP) {
    IsDispBonus = false;
    After(POINT_STEP_TIME, [this] { ChangeState(State::POINT_UP); });
  } else if (newState == State::POINT_UP) {
    IsDispBonus = true;
    bonusScaleTime = 0;
    // Sent at once, so the bonus doesn't keep its former size until the next Update().
    if (DelegateUpdateBonusScale) DelegateUpdateBonusScale(0);
    After(POINT_STEP_TIME, [this] { StartResult(); });
    UpdatePoint(ModelManager::IngameGoalModel().GetGoalModels());
  }
  if (auto callback = DelegateChangeState) callback(newState);
  if (newState == State::MAIN) {
    After(TITLE_BUTTON_DELAY, [this] { SetDispTitleButton(true); });
  } else if (newState == State::END) {
    DispCoinModel.clear();
    // The title button's delay may still be running when the screen ends; clearing drops it.
    timerDelegateManager.Clear();
  }
}

void IngameResultUIModel::Update() {
  timerDelegateManager.update();
  float scale = 1;
  if (bonusScaleTime < bonusScaleTimeMax) {
    bonusScaleTime += GameContext::clock().deltaTime();
    scale = std::clamp(bonusScaleTime / bonusScaleTimeMax, 0.0f, 1.0f);
  }
  if (DelegateUpdateBonusScale) DelegateUpdateBonusScale(scale);
  for (IngameDispCoinModel& counter : DispCoinModel) counter.Update();
}

void IngameResultUIModel::StartResult() {
  UserDataModel& user = ModelManager::UserDataModel();
  newHead = user.GetNewHeads();
  newBody = user.GetNewBodys();
  newMotion = user.GetNewSlidings();
  NextResultState();
}

void IngameResultUIModel::NextResultState() {
  // Popups come before the review, and the review before MAIN. For another popup the state must
  // have left GETPOPUP_START in between, since ChangeState() ignores a repeat.
  if (!newHead.empty() || !newBody.empty() || !newMotion.empty()) {
    ChangeState(State::GETPOPUP_START);
    return;
  }
  UserDataModel& user = ModelManager::UserDataModel();
  if (user.GetPlayNum() > 0 && !user.IsFinishedReview()) {
    // Marked before the state changes, so later results go straight to MAIN.
    user.SetFinishedReview(true);
    ChangeState(State::REVIEW);
    return;
  }
  ChangeState(State::MAIN);
}

void IngameResultUIModel::WaitPopupEnd() {
  After(WAIT_TIME, [this] { ChangeState(State::GETPOPUP_END); });
}

void IngameResultUIModel::EndResult() {
  if (state != State::MAIN) return;
  // The stored streak survives until the player leaves; while the screen is up, isLose alone keeps
  // it out of RateOf().
  if (isLose) ModelManager::UserDataModel().SetWinStraight(0);
  isReward = false;
  isLose = false;
  ChangeState(State::END);
}

IngameResultUIModel::Racers IngameResultUIModel::PickupGoalModels(const Racers& racers) const {
  const int n = static_cast<int>(racers.size());
  int start = 0;
  // Rows start at the player but never so late that fewer than ROW_MAX are left: a player in last
  // place gets the last ROW_MAX racers. With ROW_MAX racers or fewer the start stays at 0.
  while (start < n && racers[static_cast<size_t>(start)]->GetCharacterType() != "Player" &&
         start < n - ROW_MAX) {
    ++start;
  }
  Racers result;
  for (int i = start; i < n && static_cast<int>(result.size()) < ROW_MAX; ++i)
    result.push_back(racers[static_cast<size_t>(i)]);
  return result;
}

float IngameResultUIModel::RateOf(const IngameCharacterModel& racer) const {
  if (racer.GetCharacterType() != "Player") return 1;
  float streakRate = 1;
  const int streak = ModelManager::UserDataModel().GetWinStraight();
  if (streak >= 2 && !isLose) {
    // A streak of 2 gives 1.1, 5 gives 1.4, and from 11 on the rate stays at 2.
    streakRate = std::min(2.0f, 1.0f + 0.1f * static_cast<float>(streak - 1));
  }
  float rewardRate = 1;
  if (isReward) {
    rewardRate = ModelManager::ParameterListModel().GetFloatParam(PID::RewardBonus, 1.0f);
  }
  return rewardRate * streakRate;
}

int IngameResultUIModel::BasePoint(int goalIndex) {
  // Places from the fifth down share one value. The addition below needs the five rank parameters
  // to be consecutive in the enum, starting at FirstRank1.
  const int k = std::clamp(goalIndex, 0, 4);
  return ModelManager::ParameterListModel().GetIntParam(
      static_cast<PID>(static_cast<int>(PID::FirstRank1) + k));
}

std::vector<float> IngameResultUIModel::CalcPointRate(const Racers& racers) const {
  std::vector<float> rates;
  for (const IngameCharacterModel* racer : racers) rates.push_back(RateOf(*racer));
  return rates;
}

int IngameResultUIModel::CalcResultPoint(const IngameCharacterModel& racer) const {
  const int base = BasePoint(racer.GetGoalIndex());
  const int coins = racer.GetCoinNum();
  // Single precision throughout, cut toward zero, then whole hundredths.
  const float rate = RateOf(racer);
  // A coin is worth 10 points. With base 50, 3 coins and rate 1.1: 3000 + 5000 = 8000, times 1.1
  // is 8800, and dividing by 100 gives 88.
  const float raw = rate * static_cast<float>(1000 * coins + 100 * base);
  return static_cast<int>(raw) / 100;
}

std::vector<int> IngameResultUIModel::CalcResultPoint(const Racers& racers) const {
  std::vector<int> points;
  for (const IngameCharacterModel* racer : racers) points.push_back(CalcResultPoint(*racer));
  return points;
}

void IngameResultUIModel::InitPoint(const Racers& racers) {
  DispCoinModel.clear();
  const size_t rows = std::min(racers.size(), static_cast<size_t>(ROW_MAX));
  for (size_t i = 0; i < rows; ++i) {
    IngameDispCoinModel counter;
    // The same sum as CalcResultPoint() at rate 1, so a rival's counter already stands at its
    // total and only a raised rate makes one climb.
    counter.InitCoin(BasePoint(racers[i]->GetGoalIndex()) + 10 * racers[i]->GetCoinNum());
    DispCoinModel.push_back(std::move(counter));
  }
}

void IngameResultUIModel::UpdatePoint(const Racers& racers) {
  // Counters and racers are paired by index, so both calls need the same order. Without a prior
  // InitPoint() there are no counters and nothing happens.
  const size_t rows = std::min({racers.size(), static_cast<size_t>(ROW_MAX), DispCoinModel.size()});
  for (size_t i = 0; i < rows; ++i) DispCoinModel[i].SetCoin(CalcResultPoint(*racers[i]));
}

const char* ToString(IngameResultUIModel::State state) {
  using S = IngameResultUIModel::State;
  // With no default case, a compiler can warn when a new state lacks a name; the final return
  // covers values outside the enum.
  switch (state) {
    case S::NONE:
      return "NONE";
    case S::POINT_DISP:
      return "POINT_DISP";
    case S::POINT_UP:
      return "POINT_UP";
    case S::GETPOPUP_START:
      return "GETPOPUP_START";
    case S::GETPOPUP:
      return "GETPOPUP";
    case S::GETPOPUP_END:
      return "GETPOPUP_END";
    case S::REVIEW:
      return "REVIEW";
    case S::MAIN:
      return "MAIN";
    case S::END:
      return "END";
  }
  return "?";
}

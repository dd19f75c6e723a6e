/*
 * Counts a bonus race down and turns the time left into states. Startup() arms the timer, each
 * Update() subtracts the frame time, reports the seconds and moves the state along, and END stops
 * the counting until the next Startup(). Exit() goes back to UN_EXEC without telling the state
 * delegate.
 */
#include "screens/ingame_bonus_stage_ui_model.h"

#include "engine/core/time.h"
#include "util/game_context.h"

void IngameBonusStageUIModel::Startup() {
  ChangeState(State::EXEC);
  lastTime = TIME_MAX;
}

void IngameBonusStageUIModel::Update() {
  Update(GameContext::clock().deltaTime());
}

void IngameBonusStageUIModel::Update(float deltaTime) {
  if (state == State::UN_EXEC || state == State::END) return;
  lastTime -= deltaTime;
  if (DelegateUpdateTime) DelegateUpdateTime(static_cast<int>(lastTime));
  // The bands include their upper end, so exactly 5 is LAST4. They match on many frames, but
  // ChangeState() ignores a repeat and each is announced once. A step from 5.2 to 3.9 skips LAST4
  // and announces LAST3.
  if (lastTime > 5 && lastTime <= 6) ChangeState(State::LAST5);
  if (lastTime > 4 && lastTime <= 5) ChangeState(State::LAST4);
  if (lastTime > 3 && lastTime <= 4) ChangeState(State::LAST3);
  if (lastTime > 2 && lastTime <= 3) ChangeState(State::LAST2);
  if (lastTime > 1 && lastTime <= 2) ChangeState(State::LAST1);
  if (lastTime > 0 && lastTime <= 1) ChangeState(State::FINISH);
  if (lastTime <= 0) {
    // A step that jumps over the last second still shows the finish banner on its way out.
    if (state != State::FINISH) ChangeState(State::FINISH);
    // END is set before the final callback, and the check at the top then keeps that callback from
    // running again.
    ChangeState(State::END);
    if (DelegateChangeEndState) DelegateChangeEndState();
  }
}

void IngameBonusStageUIModel::Exit() {
  state = State::UN_EXEC;
}

void IngameBonusStageUIModel::ChangeState(State newState) {
  if (newState == state) return;
  state = newState;
  if (auto callback = DelegateChangeState) callback(newState);
}

const char* ToString(IngameBonusStageUIModel::State state) {
  using S = IngameBonusStageUIModel::State;
  switch (state) {
    case S::UN_EXEC:
      return "UN_EXEC";
    case S::EXEC:
      return "EXEC";
    case S::LAST5:
      return "LAST5";
    case S::LAST4:
      return "LAST4";
    case S::LAST3:
      return "LAST3";
    case S::LAST2:
      return "LAST2";
    case S::LAST1:
      return "LAST1";
    case S::FINISH:
      return "FINISH";
    case S::END:
      return "END";
  }
  return "?";
}

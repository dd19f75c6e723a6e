#pragma once
// The bonus stage's 30-second timer: the whole seconds left go to the display every frame, the
// last five seconds are announced, the finish banner shows in the last second, and at zero the
// player's racer is forced into the goal.
#include <functional>

class IngameBonusStageUIModel {
 public:
  enum class State {
    UN_EXEC = 0,
    EXEC = 1,
    LAST5 = 2,
    LAST4 = 3,
    LAST3 = 4,
    LAST2 = 5,
    LAST1 = 6,
    FINISH = 7,
    END = 8
  };
  static constexpr float TIME_MAX = 30;  // seconds of a bonus race

  // The race is released on a bonus stage: the timer starts at 30 s.
  void Startup();
  void Update();
  void Update(float deltaTime);
  void Exit();

  State GetState() const { return state; }

  std::function<void(int)> DelegateUpdateTime;     // whole seconds left, fraction dropped
  std::function<void(State)> DelegateChangeState;  // the timer screen
  std::function<void()> DelegateChangeEndState;    // the race flow: force the player in

  State state = State::UN_EXEC;
  float lastTime = TIME_MAX;  // seconds left

 private:
  void ChangeState(State newState);
};

const char* ToString(IngameBonusStageUIModel::State state);

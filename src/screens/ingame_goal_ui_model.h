#pragma once
// The goal screen's state: MAIN while it waits for a tap, END once tapped (the race flow moves
// on to the result).
#include <functional>

class IngameGoalUIModel {
 public:
  enum class State { NONE = 0, MAIN = 1, END = 2 };

  void StartGoal() { ChangeState(State::MAIN); }
  // Only from MAIN: a second tap in the same frame finds END and changes nothing.
  void EndGoal() {
    if (state == State::MAIN) ChangeState(State::END);
  }
  void Update() {}
  State GetState() const { return state; }

  std::function<void()> DelegateGoalEnd;  // the race flow: Result
  State state = State::NONE;
  std::function<void(State)> DelegateChangeState;

 private:
  void ChangeState(State newState) {
    if (newState == state) return;
    state = newState;
    if (auto callback = DelegateChangeState) callback(newState);
    if (newState == State::END && DelegateGoalEnd) DelegateGoalEnd();
  }
};

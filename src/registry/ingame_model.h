#pragma once
// The phase of the game flow and the two game-wide mode switches (steering scheme and how a
// sliding racer pushes another).
#include <functional>

class IngameModel {
 public:
  enum class State {
    None = 0,
    Evaluation = 1,
    Title = 2,
    Loading = 3,
    Start = 4,
    Playing = 5,
    Pause = 6,  // the race is paused: its clock stands still under the pause panel
    Goal = 7,
    Result = 8,
    Continue = 9,  // the pause panel closed: the race plays on from the next frame
  };

  static constexpr int DEFAULT_MOVE_MODE = 0;
  static constexpr int DEFAULT_BLOW_MODE = 0;

  State IngameState() const { return ingameState_; }
  // Ignores a repeated state; otherwise stores it, then tells DelegateChangeStete.
  void SetIngameState(State newState);

  std::function<void(State)> DelegateChangeStete;
  // 0 charge-and-slide, 1 flick-to-slide, 2 pull-to-slide, 3 racing steering; others: none.
  int MoveMode = DEFAULT_MOVE_MODE;
  // 0 thrown up (mass 1), 1 pushed back, 2 thrown up keeping mass; others: no push.
  int BlowMode = DEFAULT_BLOW_MODE;

 private:
  State ingameState_ = State::None;
};

const char* ToString(IngameModel::State state);

#pragma once
// The start countdown: a bonus banner on bonus stages, then 3, 2, 1 and the start image one
// second apart. Setting it up starts every race model; entering START releases the race.
#include <functional>

class IngameStartUIModel {
 public:
  enum class State {
    UN_EXEC = 0,
    BONUS_START = 1,
    NUMBER_3 = 2,
    NUMBER_2 = 3,
    NUMBER_1 = 4,
    START = 5,
    END_UI = 6
  };

  // Starts the racers, course, goal order, effects and camera, shows the name plates, and
  // begins the countdown (6 s on a bonus stage, 4 s otherwise).
  void Startup();
  // One frame of the countdown with the frame time.
  void Update();
  void Update(float deltaTime);
  // Back to UN_EXEC (the screen was removed).
  void Exit();

  State GetState() const { return state; }

  std::function<void(State)> DelegateChangeState;  // the countdown screen
  std::function<void()> DelegateEndCountDown;      // the race flow: Playing

  State state = State::UN_EXEC;
  float lastTime = 0;  // seconds of countdown left

 private:
  void ChangeState(State newState);
  // The race is released: bonus timer, name plates off, NPCs head for the goal, Playing.
  void OnStart();
  bool isBonus_ = false;
};

const char* ToString(IngameStartUIModel::State state);

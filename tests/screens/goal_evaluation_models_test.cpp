// The goal screen's tap and the evaluation screen's five seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_test_support.h"
#include "screens/ingame_evaluation_ui_model.h"
#include "screens/ingame_goal_ui_model.h"
#include "screens/ingame_ui_characters_model.h"
#include "util/game_context.h"

namespace {

using GoalState = IngameGoalUIModel::State;

// Drives the goal and evaluation models directly through ModelManager: each test puts counting
// lambdas into a model's delegates, calls its methods in screen order and checks what was
// recorded. The timed test also steps GameContext's clock before each Update.
class GoalUIModelTest : public ScreenModelTest {};

TEST_F(GoalUIModelTest, TwoTapsEndTheGoalScreenOnce) {
  IngameGoalUIModel& goal = ModelManager::IngameGoalUIModel();
  int ended = 0;
  std::vector<GoalState> states;
  goal.DelegateGoalEnd = [&] { ++ended; };
  goal.DelegateChangeState = [&](GoalState s) { states.push_back(s); };
  goal.EndGoal();  // before the screen shows: nothing
  goal.StartGoal();
  goal.EndGoal();
  goal.EndGoal();
  EXPECT_EQ(ended, 1);
  // One MAIN and one END: neither the early EndGoal nor the second tap reports a state change.
  EXPECT_EQ(states, (std::vector<GoalState>{GoalState::MAIN, GoalState::END}));
  goal.StartGoal();  // the next race's goal screen
  EXPECT_EQ(goal.GetState(), GoalState::MAIN);
}

class EvaluationUIModelTest : public ScreenModelTest {};

TEST_F(EvaluationUIModelTest, WinCelebratesWithEffectsAndLossMournsWithout) {
  struct Case {
    bool win;
    std::string animation;
    int effects;
  };
  for (const Case& c : {Case{true, "Win", 2}, Case{false, "Loss", 0}}) {
    SCOPED_TRACE(c.animation);
    // Rebuilds the models so the win's trigger and delegates don't reach the loss case; podium and
    // evaluation are therefore looked up again afterwards.
    ModelManager::reset();
    ModelManager::initialize();
    IngameUICharacterModel& podium = ModelManager::IngameUICharactersModel().GetPlayerModel();
    int poses = 0;
    int effects = 0;
    podium.DelegateTitleUIMode = [&] { ++poses; };
    podium.DelegateDispOnGoalEffect = [&] { ++effects; };
    podium.DelegateDispOnVictoryEffect = [&] { ++effects; };
    IngameEvaluationUIModel& evaluation = ModelManager::IngameEvaluationUIModel();
    // The result is set before Startup, and pose, trigger and effects are checked with no Update
    // in between.
    evaluation.SetWinPlayer(c.win);
    evaluation.Startup();
    EXPECT_EQ(poses, 1);
    EXPECT_EQ(podium._AnimationTrigger, c.animation);
    EXPECT_EQ(effects, c.effects);
  }
}

TEST_F(EvaluationUIModelTest, EndsAfterFiveSecondsOfFrameTimeOnce) {
  IngameEvaluationUIModel& evaluation = ModelManager::IngameEvaluationUIModel();
  int frame = 0;
  std::vector<int> endedAt;
  evaluation.EvaluationEndDelegate = [&] { endedAt.push_back(frame); };
  evaluation.Startup();
  // Twice the expected 150 frames, so a repeated end would show up as a second entry.
  for (frame = 1; frame <= 300; ++frame) {
    GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
    evaluation.Update();
  }
  ASSERT_EQ(endedAt.size(), 1u);
  // Five seconds at 30 frames a second is frame 150, give or take one.
  EXPECT_NEAR(endedAt[0], 150, 1);
}

}  // namespace

// The result screen's point rules (in single precision) and its state machine: popups for new
// unlocks, the review request once, the reward, and the end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/parameter_list_model.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "screen_test_support.h"
#include "screens/ingame_result_ui_model.h"
#include "util/game_context.h"

namespace {

using State = IngameResultUIModel::State;

// Checks the result model on its own, without scenes: helpers set a racer's place and coins on the
// models ModelManager holds, the tests set streak, isLose and isReward, and then read points or
// states back. Time moves only as far as a test steps it, and the delegates record what the model
// reports. Since the racers are shared objects, a second Player or Npc call for the same racer
// overwrites the first one's values.
class ResultModelTest : public ScreenModelTest {
 protected:
  IngameResultUIModel& result() { return ModelManager::IngameResultUIModel(); }
  // goalIndex counts from zero, so 0 is first place. Only the number of coins matters to the
  // points, so empty handles do. The reference is to the registry's own player, which is why
  // taking the address of a call's result is sound.
  static IngameCharacterModel& Player(int goalIndex, int coins) {
    IngameCharacterModel& player = ModelManager::IngamePlayerModel();
    player.goalIndex = goalIndex;
    player.coins.assign(static_cast<size_t>(coins), engine::ObjectHandle{});
    return player;
  }
  // Sets the place alone. The expected 150 and 100 points for NPCs hold because these racers carry
  // no coins.
  static IngameCharacterModel& Npc(int index, int goalIndex) {
    IngameCharacterModel& npc = ModelManager::IngameNPCModel().GetNPCModel(index);
    npc.goalIndex = goalIndex;
    return npc;
  }
};

TEST_F(ResultModelTest, PointsByPlaceCoinsStreakAndRewardInSinglePrecision) {
  // Shipped FirstRank1..5: 150, 100, 80, 65, 50; RewardBonus read from the table.
  const float reward = ModelManager::ParameterListModel().GetFloatParam(
      ParameterListModel::PARAMETER_ID::RewardBonus);
  struct Case {
    int goalIndex, coins, streak;
    bool lose, rewarded;
    int points;
  };
  // Points are worked out in hundredths and cut to whole points: 65 at x1.3 is 8450 hundredths, so
  // 84. The rate is 1 plus a tenth for each win after the first. The last row shows that isLose,
  // not the place, decides whether the streak counts.
  const Case cases[] = {
      {0, 0, 0, false, false, 150},  // a win, no streak: FirstRank1
      {0, 3, 1, false, false, 180},  // + 10 per coin
      {1, 0, 0, true, false, 100},
      {4, 0, 0, true, false, 50},
      {7, 0, 0, true, false, 50},     // fifth and later: FirstRank5
      {0, 0, 2, false, false, 165},   // streak 2: x1.1
      {0, 0, 4, false, false, 195},   // x1.3 on 15000 in floats
      {0, 0, 11, false, false, 300},  // capped at x2
      {0, 0, 30, false, false, 300},
      {1, 0, 5, true, false, 100},  // a lost race has no streak bonus
      {3, 0, 4, false, false, 84},  // 1.3f * 6500 = 8450 in floats
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "place " << c.goalIndex << " streak " << c.streak);
    user().getUserDataParam().SetWinStraight(c.streak);
    result().isLose = c.lose;
    result().isReward = c.rewarded;
    EXPECT_EQ(result().CalcResultPoint(Player(c.goalIndex, c.coins)), c.points);
  }
  // The reward multiplies the streak rate.
  user().getUserDataParam().SetWinStraight(2);
  result().isLose = false;
  result().isReward = true;
  // The expected value repeats the same float product and the same two cuts, to int and then by
  // integer division, so that rounding cannot make the two sides differ.
  const float rate = reward * 1.1f;
  EXPECT_EQ(result().CalcResultPoint(Player(0, 0)), static_cast<int>(rate * 15000.0f) / 100);
  EXPECT_FLOAT_EQ(result().CalcPointRate({&Player(0, 0)})[0], rate);
}

TEST_F(ResultModelTest, SinglePrecisionDiffersFromDoubleWhereItMatters) {
  // 1.3 in floats is 1.29999995: on 21000 the product stays below 27300, so 272 points, where a
  // computation in doubles of 1.3 would give 273.
  user().getUserDataParam().SetWinStraight(4);
  result().isLose = false;
  result().isReward = false;
  EXPECT_EQ(result().CalcResultPoint(Player(0, 6)), 272);
  // Ten coins make 25000, and the float product falls just under 32500, so the cut gives 324 and
  // not 325.
  EXPECT_EQ(result().CalcResultPoint(Player(0, 10)), 324);
}

TEST_F(ResultModelTest, NpcRacersGetNoMultiplier) {
  // A streak of 9 would give the player x1.8 before the reward; the NPC's rate stays at exactly 1.
  user().getUserDataParam().SetWinStraight(9);
  result().isReward = true;
  EXPECT_EQ(result().CalcResultPoint(Npc(0, 0)), 150);
  EXPECT_EQ(result().CalcPointRate({&Npc(0, 0)})[0], 1.0f);
}

TEST_F(ResultModelTest, PickupStartsAtThePlayerOrTheLastFive) {
  std::vector<IngameCharacterModel*> racers;
  for (int i = 0; i < 7; ++i) racers.push_back(&Npc(i, i));
  // Without the player among seven racers the window is the last five, indices 2 to 6.
  EXPECT_EQ(result().PickupGoalModels(racers),
            std::vector<IngameCharacterModel*>(racers.begin() + 2, racers.end()));
  // With the player at index 1 the window is 1 to 5. A list shorter than five comes back whole,
  // even though the player is not at its head.
  racers[1] = &Player(1, 0);
  EXPECT_EQ(result().PickupGoalModels(racers),
            std::vector<IngameCharacterModel*>(racers.begin() + 1, racers.begin() + 6));
  const std::vector<IngameCharacterModel*> three(racers.begin(), racers.begin() + 3);
  EXPECT_EQ(result().PickupGoalModels(three), three);
}

TEST_F(ResultModelTest, CountersStartAtBasePointsAndRunToTheFinalPoints) {
  user().getUserDataParam().SetWinStraight(3);
  IngameCharacterModel& player = Player(0, 2);
  IngameCharacterModel& npc = Npc(0, 1);
  const std::vector<IngameCharacterModel*> racers{&player, &npc};
  result().InitPoint(racers);
  ASSERT_EQ(result().DispCoinModel.size(), 2u);
  EXPECT_EQ(result().DispCoinModel[0].GetDispCoin(), 170);
  EXPECT_EQ(result().DispCoinModel[1].GetDispCoin(), 100);
  // InitPoint must come first, as it makes one counter per racer at the base points (150 + 2 x 10
  // = 170). UpdatePoint then gives the final target, and twenty frames are enough to reach it.
  result().UpdatePoint(racers);
  Frames(20, [&] {
    for (auto& counter : result().DispCoinModel) counter.Update();
  });
  EXPECT_EQ(result().DispCoinModel[0].GetDispCoin(), 204);  // 1.2f * 17000
  EXPECT_EQ(result().DispCoinModel[1].GetDispCoin(), 100);
}

TEST_F(ResultModelTest, PopupQueuesComeOutInOrderThenTheReviewOnceThenMain) {
  user().ClearNewHead();
  user().ClearNewBody();
  user().ClearNewSliding();
  user().GetNewHeads() = {4, 2};
  user().GetNewSlidings() = {3};
  user().SetPlayNum(1);
  std::vector<State> states;
  result().DelegateChangeState = [&](State s) { states.push_back(s); };
  result().StartResult();
  EXPECT_EQ(states.back(), State::GETPOPUP_START);
  EXPECT_EQ(result().PopNewHead(), 4);
  EXPECT_EQ(result().PopNewHead(), 2);
  // An empty queue answers -1, and ids come out in the order they were stored, not sorted.
  EXPECT_EQ(result().PopNewHead(), -1);
  EXPECT_EQ(result().PopNewBody(), -1);
  EXPECT_EQ(result().PopNewMotion(), 3);
  result().NextResultState();
  EXPECT_EQ(states.back(), State::REVIEW);
  EXPECT_TRUE(user().IsFinishedReview()) << "marked before the popup opens";
  result().NextResultState();
  EXPECT_EQ(states.back(), State::MAIN);
  // Leaves MAIN so that the next step is decided afresh: the queues are empty and the review is
  // already marked, so REVIEW is skipped.
  result().ChangeState(State::NONE);
  result().NextResultState();
  EXPECT_EQ(states.back(), State::MAIN) << "the review is asked once";
}

TEST_F(ResultModelTest, WithNothingNewAndTheReviewDoneMainComesAfterOneSecond) {
  user().ClearNewHead();
  user().ClearNewBody();
  user().ClearNewSliding();
  user().SetFinishedReview(true);
  ModelManager::IngameGoalModel().GoalModels = {&Player(0, 0)};
  // The delegates capture this counter by reference, so the loop below must advance this very
  // variable for them to note the right frame. At 30 frames a second, 30 and 60 are one and two
  // seconds.
  int frame = 0;
  int mainAt = -1;
  int titleButtonAt = -1;
  result().DelegateChangeState = [&](State s) {
    if (s == State::MAIN) mainAt = frame;
  };
  result().DispTitleButtonDelegate = [&](bool show) {
    if (show) titleButtonAt = frame;
  };
  result().InitPoint(ModelManager::IngameGoalModel().GoalModels);
  result().ChangeState(State::POINT_DISP);
  for (frame = 1; frame <= 90; ++frame) {
    GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
    result().Update();
  }
  EXPECT_NEAR(mainAt, 30, 2);
  EXPECT_NEAR(titleButtonAt, 60, 3) << "the title button one second after MAIN";
  ModelManager::IngameGoalModel().GoalModels.clear();
}

TEST_F(ResultModelTest, EndResultOnlyFromMainAndALostRaceEndsTheStreak) {
  user().SetWinStraight(4);
  result().isLose = true;
  result().EndResult();
  EXPECT_EQ(result().GetState(), State::NONE) << "ignored outside MAIN";
  // The call above left the state alone, so the end has to be asked for again from MAIN. The loss
  // then clears the current streak, while the best streak stays at 4.
  result().ChangeState(State::MAIN);
  result().EndResult();
  EXPECT_EQ(result().GetState(), State::END);
  EXPECT_EQ(user().GetWinStraight(), 0);
  EXPECT_FALSE(result().isLose);
  EXPECT_EQ(user().getUserDataParam().MaxWinStraight(), 4);

  // The reward cancels the loss: the streak stays.
  user().SetWinStraight(4);
  result().ChangeState(State::MAIN);
  result().isLose = false;  // what the reward button does
  result().GetReward();
  result().EndResult();
  EXPECT_EQ(user().GetWinStraight(), 4);
  EXPECT_FALSE(result().isReward);
}

TEST_F(ResultModelTest, BonusLabelsGrowInOverAFifthOfASecond) {
  std::vector<float> scales;
  result().DelegateUpdateBonusScale = [&](float s) { scales.push_back(s); };
  ModelManager::IngameGoalModel().GoalModels.clear();
  result().ChangeState(State::POINT_UP);
  Frames(8, [&] { result().Update(); });
  // One report comes from entering POINT_UP, at scale 0, and eight from the updates. A step of
  // 1/30 s over 0.2 s is a sixth, so the scale is full after six updates and holds at 1.
  ASSERT_EQ(scales.size(), 9u);
  EXPECT_EQ(scales[0], 0.0f);
  EXPECT_NEAR(scales[1], 1.0f / 6, 1e-4);
  EXPECT_FLOAT_EQ(scales.back(), 1.0f);
  EXPECT_TRUE(result().IsDispBonus);
}

}  // namespace

// The start countdown and the bonus-stage timer: which state each frame is in, what is released
// when, and what a frame that jumps over a whole second does.
#include <gtest/gtest.h>

#include <vector>

#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "screen_test_support.h"
#include "screens/ingame_bonus_stage_ui_model.h"
#include "screens/ingame_start_ui_model.h"
#include "util/game_context.h"

namespace {

using StartState = IngameStartUIModel::State;
using BonusState = IngameBonusStageUIModel::State;

// One state change of the countdown, with the frame on which it was reported.
struct Entered {
  int frame;
  StartState state;
};

// Drives the start countdown frame by frame and keeps a log of when things happened, so that a
// test can turn seconds into frame numbers: 30 frames make one second.
class CountdownTest : public ScreenModelTest {
 protected:
  // Runs the countdown from Startup, recording the frame of each entered state (Startup is
  // frame 0) and of the race's release.
  void RunCountdown(int frames) {
    IngameStartUIModel& start = ModelManager::IngameStartUIModel();
    // Both callbacks go in before Startup(), because Startup() itself enters the first state; set
    // any later, the entry for frame 0 would be lost. They read the member frame at the moment of
    // the call, so the loop below must count with that member and not with a local.
    start.DelegateChangeState = [&](StartState s) { entered.push_back({frame, s}); };
    start.DelegateEndCountDown = [&] { releasedAt.push_back(frame); };
    start.Startup();
    for (frame = 1; frame <= frames; ++frame) {
      // The clock moves on before Update(), which is given no time of its own here.
      GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
      start.Update();
    }
  }
  // Gives the first entry only, so a state entered twice shows up in the size of entered, not
  // here. A state never entered gives -1, since 0 is a real answer: the frame of Startup().
  int FrameOf(StartState s) const {
    for (const Entered& e : entered)
      if (e.state == s) return e.frame;
    return -1;
  }
  int frame = 0;
  std::vector<Entered> entered;
  std::vector<int> releasedAt;
};

TEST_F(CountdownTest, NormalStageCountsThreeTwoOneAndReleasesTheRaceAtThreeSeconds) {
  // The stage has to be chosen before Startup(), where the countdown picks its first state: "3" on
  // a normal stage, the banner on a bonus stage.
  user().SetNextStage(StageId(false));
  RunCountdown(150);
  // 4 s of countdown: "3" at once, then a state per whole second.
  EXPECT_EQ(FrameOf(StartState::NUMBER_3), 0);
  // One frame of slack, as thirty float steps may add up to just under or just over a whole
  // second.
  EXPECT_NEAR(FrameOf(StartState::NUMBER_2), 30, 1);
  EXPECT_NEAR(FrameOf(StartState::NUMBER_1), 60, 1);
  EXPECT_NEAR(FrameOf(StartState::START), 90, 1);
  EXPECT_NEAR(FrameOf(StartState::END_UI), 120, 1);
  EXPECT_EQ(FrameOf(StartState::BONUS_START), -1);
  ASSERT_EQ(releasedAt.size(), 1u);
  EXPECT_EQ(releasedAt[0], FrameOf(StartState::START)) << "released with the start image";
  EXPECT_EQ(entered.size(), 5u) << "each state is entered once, however many frames it lasts";
  EXPECT_EQ(ModelManager::IngameBonusStageUIModel().GetState(), BonusState::UN_EXEC)
      << "no bonus timer on a normal stage";
}

TEST_F(CountdownTest, BonusStageShowsItsBannerFirstAndReleasesAtFiveSecondsWithTheTimer) {
  user().SetNextStage(StageId(true));
  RunCountdown(200);
  // The banner takes two seconds ahead of the usual four, so every later state comes 60 frames
  // after its place on a normal stage: "3" at 60 instead of 0, the start at 150 instead of 90.
  EXPECT_EQ(FrameOf(StartState::BONUS_START), 0);
  EXPECT_NEAR(FrameOf(StartState::NUMBER_3), 60, 1);
  EXPECT_NEAR(FrameOf(StartState::START), 150, 1);
  EXPECT_NEAR(FrameOf(StartState::END_UI), 180, 1);
  ASSERT_EQ(releasedAt.size(), 1u);
  EXPECT_EQ(releasedAt[0], FrameOf(StartState::START));
  IngameBonusStageUIModel& bonus = ModelManager::IngameBonusStageUIModel();
  EXPECT_EQ(bonus.GetState(), BonusState::EXEC);
  // Still the full 30 s some 50 frames after the release, because RunCountdown() updates the start
  // model alone.
  EXPECT_FLOAT_EQ(bonus.lastTime, 30);
}

TEST_F(CountdownTest, NamePlatesShowDuringTheCountdownAndHideAtTheStart) {
  user().SetNextStage(StageId(false));
  std::vector<bool> player;
  std::vector<bool> npc;
  ModelManager::IngamePlayerModel().DelegateSetActiveName = [&](bool on) { player.push_back(on); };
  ModelManager::IngameNPCModel().GetNPCModel(0).DelegateSetActiveName = [&](bool on) {
    npc.push_back(on);
  };
  // Past the start at frame 90 but short of the end at 120, so the hiding belongs to the start.
  RunCountdown(100);
  EXPECT_EQ(player, (std::vector<bool>{true, false}));
  EXPECT_EQ(npc, (std::vector<bool>{true, false}));
}

TEST_F(CountdownTest, AFrameJumpingOverAWindowSkipsThatNumber) {
  user().SetNextStage(StageId(false));
  IngameStartUIModel& start = ModelManager::IngameStartUIModel();
  std::vector<StartState> states;
  start.DelegateChangeState = [&](StartState s) { states.push_back(s); };
  start.Startup();
  start.Update(0.5f);  // 3.5 s left
  start.Update(2.0f);  // 1.5 s left: "2" is skipped
  // The first step stays inside the window of "3" (3.5 s left) and reports nothing new.
  EXPECT_EQ(states, (std::vector<StartState>{StartState::NUMBER_3, StartState::NUMBER_1}));
}

TEST_F(CountdownTest, AFrameJumpingOverTheLastSecondStillReleasesTheRace) {
  user().SetNextStage(StageId(false));
  IngameStartUIModel& start = ModelManager::IngameStartUIModel();
  int released = 0;
  start.DelegateEndCountDown = [&] { ++released; };
  start.Startup();
  start.Update(1.5f);  // 2.5 s left
  // No frame falls in the last second, where the race is normally released. If the release hung on
  // that window alone, the racers would stay held for good.
  start.Update(3.0f);  // -0.5 s
  EXPECT_EQ(released, 1);
  EXPECT_EQ(start.GetState(), StartState::END_UI);
}

class BonusTimerTest : public ScreenModelTest {};

TEST_F(BonusTimerTest, DisplaysWholeSecondsAndAnnouncesTheLastOnes) {
  IngameBonusStageUIModel& bonus = ModelManager::IngameBonusStageUIModel();
  std::vector<int> shown;
  std::vector<BonusState> states;
  int forced = 0;
  bonus.DelegateUpdateTime = [&](int s) { shown.push_back(s); };
  bonus.DelegateChangeState = [&](BonusState s) { states.push_back(s); };
  bonus.DelegateChangeEndState = [&] { ++forced; };
  bonus.Startup();
  // One second more than the timer lasts, so that a timer running on past its end would show in
  // the counts below.
  Frames(30 * 31, [&] { bonus.Update(); });
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 29) << "29.97 s left shows 29";
  EXPECT_EQ(shown.back(), 0);
  // A LAST state covers the second in which its number is displayed: 1.5 s left is LAST1, while
  // anything under 1 s is FINISH already.
  EXPECT_EQ(states,
            (std::vector<BonusState>{BonusState::EXEC, BonusState::LAST5, BonusState::LAST4,
                                     BonusState::LAST3, BonusState::LAST2, BonusState::LAST1,
                                     BonusState::FINISH, BonusState::END}));
  EXPECT_EQ(forced, 1);
  // The time is reported on each frame, not on each change of the number: 30 s at 30 frames make
  // 900 calls.
  EXPECT_NEAR(static_cast<double>(shown.size()), 900, 1) << "the timer stops at its end";
}

TEST_F(BonusTimerTest, IntegerPartOfTheRemainingTime) {
  IngameBonusStageUIModel& bonus = ModelManager::IngameBonusStageUIModel();
  int shown = -1;
  bonus.DelegateUpdateTime = [&](int s) { shown = s; };
  bonus.Startup();
  bonus.Update(0.1f);
  EXPECT_EQ(shown, 29);  // 29.9
  // 29.9 - 29.5 leaves 0.4 s, which displays as 0 although the timer has not run out: the state is
  // FINISH, not END.
  bonus.Update(29.5f);
  EXPECT_EQ(shown, 0);  // 0.4
  EXPECT_EQ(bonus.GetState(), BonusState::FINISH);
}

TEST_F(BonusTimerTest, AStepOverTheLastSecondShowsTheFinishOnItsWayOut) {
  IngameBonusStageUIModel& bonus = ModelManager::IngameBonusStageUIModel();
  std::vector<BonusState> states;
  bonus.DelegateChangeState = [&](BonusState s) { states.push_back(s); };
  bonus.Startup();
  bonus.Update(28.5f);  // 1.5 s left
  // From 1.5 s to -0.5 s in one step: both FINISH and END are entered within this update. The
  // numbers are treated differently, as the step before went from EXEC straight to LAST1.
  bonus.Update(2.0f);
  EXPECT_EQ(states, (std::vector<BonusState>{BonusState::EXEC, BonusState::LAST1,
                                             BonusState::FINISH, BonusState::END}));
}

TEST_F(BonusTimerTest, DoesNothingUntilStartedOrAfterExit) {
  IngameBonusStageUIModel& bonus = ModelManager::IngameBonusStageUIModel();
  int calls = 0;
  bonus.DelegateUpdateTime = [&](int) { ++calls; };
  bonus.Update(1);
  bonus.Startup();
  // No update runs between Startup() and Exit(), so the count of 0 also shows that starting the
  // timer reports no time by itself.
  bonus.Exit();
  bonus.Update(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(bonus.GetState(), BonusState::UN_EXEC);
}

}  // namespace

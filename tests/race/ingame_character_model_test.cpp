/*
 * Drives the racer model by direct calls and counted frame steps, with no physics world, and
 * checks both its fields and what it reports to its view. A test sets fields or calls an action,
 * attaches a Journal to the model's callbacks, and then compares the recorded lines in order.
 * Where the Journal is attached matters, because setup done before it leaves no lines. Play state,
 * movement mode and blow mode live in ModelManager, shared by all racers, so loops that change the
 * state reset it between passes. ScriptedRacer takes the place of the plain model where a computer
 * racer must behave differently.
 */
#include "race/ingame_character_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "racer_test_support.h"

namespace {

using engine::Vec3;
using racer_test::Journal;
using racer_test::Near;
using racer_test::ScriptedRacer;

class RacerModel : public racer_test::RacerTest {};

TEST_F(RacerModel, ConstructionValues) {
  IngameCharacterModel m;
  EXPECT_FLOAT_EQ(m.SLIDING_SPEED_MAX, 17.55f);
  // The limit is the largest float below 468. The comparison is exact, so a constant of 468.0f
  // would fail here.
  EXPECT_EQ(IngameCharacterModel::SLIP_ROT_ANGLE, std::nextafter(468.0f, 0.0f));
  EXPECT_EQ(m.MaxSpeed, 5);
  EXPECT_EQ(m._AnimationTrigger, "Wait");
  // Rotations are checked by where they turn the forward axis, which also accepts a quaternion
  // with all signs flipped, since that is the same rotation.
  EXPECT_TRUE(Near(m.Rotation * engine::kForward, {-1, 0, 0}));
  // The scalar part comes first and the identity is (1, 0, 0, 0). Here even the scalar part is
  // zero, so the value holds no heading yet.
  EXPECT_EQ(m.DelayRotation, engine::Quat(0, 0, 0, 0));
  EXPECT_TRUE(Near(m.UIRotOffset * engine::kForward, {0, 0, -1}));
  EXPECT_EQ(m.Gravity, Vec3(0, -9.81f, 0));
  // Places count from 0, so "not finished" has to be -1; 0 is already a real finish.
  EXPECT_EQ(m.goalIndex, -1);
  EXPECT_EQ(m.GetCharacterType(), "Player");
}

TEST_F(RacerModel, TriggerIsSentOnlyWhenItChanges) {
  IngameCharacterModel m;
  Journal j(m);
  m.ExecWait();  // already "Wait"
  EXPECT_TRUE(j.lines.empty());
  m.ExceRun();
  m.ExceRun();
  // A line holds the new trigger, then the one it replaced after "<". The second run call finds
  // "Run" already set and adds nothing.
  EXPECT_EQ(j.lines, std::vector<std::string>{"anim Run<Wait"});
}

TEST_F(RacerModel, SlipActions) {
  struct Case {
    // A pointer to member lets one loop run all six actions on a fresh racer each time.
    void (IngameCharacterModel::*action)();
    int slipType;
  };
  const Case cases[] = {
      {&IngameCharacterModel::ExceSlipBack, 0},
      {&IngameCharacterModel::ExceSmallSlipBack, 1},
      {&IngameCharacterModel::ExceSmallSlipFront, 2},
      {&IngameCharacterModel::ExecSlipFront, 3},
      {&IngameCharacterModel::ExceRollingSlipBack, 4},
      {&IngameCharacterModel::ExceRollingSlipFront, 5},
  };
  for (const Case& c : cases) {
    IngameCharacterModel m;
    Journal j(m);
    (m.*c.action)();
    EXPECT_EQ(m.SlipTime, 1.0f);
    // The trigger is reported before the type, and the vector comparison fixes that order.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"anim Slip_Loop<Wait",
                                                 "Slip_Type=" + std::to_string(c.slipType)}));
  }
  // A second slip restarts the timer and sends only the new type.
  IngameCharacterModel m;
  // Runs before the journal is attached, so only the second slip is recorded below.
  m.ExceSlipBack();
  m.SlipTime = 0.3f;
  Journal j(m);
  m.ExceRollingSlipFront();
  // The timer is set, not added to: 0.3 left over plus a new slip gives 1.0, not 1.3.
  EXPECT_EQ(m.SlipTime, 1.0f);
  EXPECT_EQ(j.lines, std::vector<std::string>{"Slip_Type=5"});
}

TEST_F(RacerModel, SlidingSetsTimersAndMotion) {
  IngameCharacterModel m;
  m.SetSlidingId(3);
  Journal j(m);
  m.ExecSliding();
  EXPECT_FLOAT_EQ(m.SlidingTime, 1.5f);
  // The input lock outlasts the slide itself by 0.45 s (1.95 against 1.5).
  EXPECT_FLOAT_EQ(m.SlidingInputWaitTime, 1.95f);
  // A chosen sliding id counts from 1 and the motion from 0, so id 3 plays motion 2. That leaves
  // id 0 free to mean random.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"anim Sliding_Loop<Wait", "Sliding_Type=2"}));

  // Sliding id 0: a fresh random motion 0, 1 or 2 for every slide.
  m.SetSlidingId(0);
  std::set<std::string> seen;
  // With three equally likely motions, the chance that 60 draws miss one of them is about 3 *
  // (2/3)^60, far below one in a billion.
  for (int i = 0; i < 60; ++i) {
    j.Clear();
    m.ExecSliding();
    // The motion is sent after the trigger, so it is the last line whether or not the trigger was
    // sent as well.
    seen.insert(j.lines.back());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Sliding_Type=0", "Sliding_Type=1", "Sliding_Type=2"}));
}

TEST_F(RacerModel, FallActions) {
  IngameCharacterModel m;
  Journal j(m);
  // No body is bound and no frame is stepped, so both triggers come from the actions alone and not
  // from the fall check.
  m.ExceFall();
  m.ExceFallReturn();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"anim Fall<Wait", "anim Fall_Return<Fall"}));
}

TEST_F(RacerModel, StartupResetsTheRaceState) {
  IngameCharacterModel m;
  // The fields below get values that differ from their start values, so a field that Startup
  // forgets shows up as a failure. A new field that Startup resets belongs in this list and in the
  // checks further down.
  m.SlipTime = m.SlidingTime = m.SlidingInputWaitTime = m.CharageTime = 0.7f;
  m.CharageTimeMax = 4;
  m.runAnimeWait = 0.3f;
  m.MaxSpeed = 17;
  m.Accel = m.ReboundingPower = m.AccelBoardPower = Vec3(1);
  m.goalIndex = 2;
  m.onTheFly = m.onFall = m.onLotion = m.fallReturn = true;
  m.RotateY = m.DelayRotateY = 10;
  m.DelayRotateYParam = -5;
  m.BlowupScale = 1.1f;
  m.floorNormal = Vec3(1, 0, 0);
  m.PrevFloorPos = Vec3(3);
  m.lastTimePrevFloorPos = 0.2f;
  m.IsExecFixedUpdate = false;
  m.Gravity = Vec3(0, -9.81f * 0.7f, 0);
  m.RestartPos = Vec3(4, 5, 6);
  m.AddCoin(engine::ObjectHandle{1, 1});
  m.ExceRun();
  m.SetIsKinematic(true);
  m.timerDelegateManager.AddDelegate(0, [] { return true; });
  // Attached only now, so the run trigger and the kinematic switch above are not in the expected
  // lines.
  Journal j(m);

  m.Startup();

  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"anim Wait<Run", "startup", "arrow on", "active on"}));
  EXPECT_EQ(m.SlipTime + m.SlidingTime + m.SlidingInputWaitTime + m.CharageTime, 0);
  // This goes back to 1 and not 0, because it is the length of a full charge and not a running
  // timer.
  EXPECT_EQ(m.CharageTimeMax, 1);
  EXPECT_EQ(m.runAnimeWait, 0);
  EXPECT_EQ(m.MaxSpeed, 5);
  EXPECT_EQ(m.Accel + m.ReboundingPower + m.AccelBoardPower, Vec3(0));
  EXPECT_EQ(m.goalIndex, -1);
  EXPECT_FALSE(m.onTheFly || m.onFall || m.onLotion || m.fallReturn || m.isKinematic);
  // Yaw -90 is the -X heading, the same direction that Rotation is checked for below.
  EXPECT_EQ(m.RotateY, -90);
  EXPECT_EQ(m.DelayRotateY, -90);
  EXPECT_EQ(m.DelayRotateYParam, 0);
  EXPECT_EQ(m.BlowupScale, 1);
  EXPECT_EQ(m.floorNormal, Vec3(0, 1, 0));
  EXPECT_EQ(m.PrevFloorPos, Vec3(0));
  EXPECT_EQ(m.lastTimePrevFloorPos, 1);
  EXPECT_TRUE(m.IsExecFixedUpdate);
  EXPECT_EQ(m.GetCoinNum(), 0);
  EXPECT_EQ(m.timerDelegateManager.Count(), 0u);
  EXPECT_TRUE(Near(m.Rotation * engine::kForward, {-1, 0, 0}));
  // Not reset: the start marker and a gravity left over from a fall.
  EXPECT_EQ(m.RestartPos, Vec3(4, 5, 6));
  EXPECT_FLOAT_EQ(m.Gravity.y, -9.81f * 0.7f);
}

TEST_F(RacerModel, UnusedRacerIsHiddenAndTakesNoFrameStep) {
  IngameCharacterModel m;
  m.SetUnUse(true);
  Journal j(m);
  m.Startup();
  // Startup itself reports the visibility, and for an unused racer its last word is "off".
  EXPECT_EQ(j.lines.back(), "active off");
  // Added after Startup, which empties the timer list. With no delay it would be due on the first
  // frame, so any timer step fails the test.
  m.timerDelegateManager.AddDelegate(0, [] {
    ADD_FAILURE() << "timers of a hidden racer run";
    return false;
  });
  Frames(m, 3);
  EXPECT_TRUE(j.layers.empty());
  EXPECT_TRUE(j.chargePower.empty());
}

TEST_F(RacerModel, ChargePowerAndGauge) {
  struct Case {
    float charge;
    float power;
  };
  // Power stays 0 up to half a charge, then rises evenly to 1: a charge of 0.75 gives (0.75 - 0.5)
  // / 0.5 = 0.5. A charge of 4 is still capped at 1.
  for (const Case c : {Case{0, 0}, Case{0.5f, 0}, Case{0.75f, 0.5f}, Case{1.0f, 1}, Case{4, 1}}) {
    IngameCharacterModel m;
    m.CharageTime = c.charge;
    Journal j(m);
    Frames(m, 1);  // outside play: the gauge is still sent
    ASSERT_EQ(j.chargePower.size(), 1u);
    EXPECT_FLOAT_EQ(j.chargePower[0], c.power) << c.charge;
  }

  IngameCharacterModel m;
  struct Colour {
    float alpha;
    float eighths;  // steps from yellow towards red
  };
  // The colour moves in eighths, and a value on a boundary belongs to the lower step: 0.125 is
  // still pure yellow, while 0.13 is one step on. Full red needs more than 1.0, which itself gives
  // 7 steps.
  for (const Colour c : {Colour{-1, 0}, Colour{0, 0}, Colour{0.125f, 0}, Colour{0.13f, 1},
                         Colour{0.5f, 3}, Colour{1.0f, 7}, Colour{1.01f, 8}}) {
    const engine::ColorRGBA col = m.CalcChargeImageColor(c.alpha);
    // Only green changes; at alpha 0.5 it is 1 - 3/8 = 0.625.
    EXPECT_FLOAT_EQ(col.g, 1 - c.eighths / 8) << c.alpha;
    EXPECT_EQ(col.r, 1);
    EXPECT_EQ(col.b, 0);
    EXPECT_EQ(col.a, 1);
  }
  // The speed is 1 plus the input held to the range 0 to 1, so -1 gives 1 and 3 gives 2.
  EXPECT_FLOAT_EQ(m.CalcRunAnimeSpeed(-1), 1);
  EXPECT_FLOAT_EQ(m.CalcRunAnimeSpeed(0.5f), 1.5f);
  EXPECT_FLOAT_EQ(m.CalcRunAnimeSpeed(3), 2);
}

TEST_F(RacerModel, LayerFollowsSlidingInEveryStateAndBlowMode) {
  struct Case {
    int blowMode;
    float sliding;
    std::vector<int> layers;
  };
  // In blow modes 0, 1 and 2 one layer is sent per frame, 9 with slide time left and 8 without.
  // Modes 3 and -1 send none, hence the empty lists.
  const Case cases[] = {{0, 0, {8}}, {0, 0.1f, {9}}, {1, 0.1f, {9}},
                        {2, 0, {8}}, {3, 0.1f, {}},  {-1, 0, {}}};
  for (const Case& c : cases) {
    ModelManager::IngameModel().BlowMode = c.blowMode;
    IngameCharacterModel m;
    m.SlidingTime = c.sliding;
    Journal j(m);
    Frames(m, 1);
    EXPECT_EQ(j.layers, c.layers) << c.blowMode << " " << c.sliding;
  }
}

// What each movement mode does in one frame with a full charge and no input, so that the
// modes can be told apart: 0 and 2 release a slide with a centred stick (no force), 1 rests,
// 3 slides along its heading, and any other mode runs nothing.
TEST_F(RacerModel, FrameStepDispatchesOnMoveMode) {
  struct Case {
    int moveMode;
    std::string trigger;
    Vec3 accel;
    float charge;
    bool spun;  // the visible model's rotation was set
  };
  // Mode 3 pushes with 384 along -X, the heading of a new racer. The charge stays at 1 only in the
  // two modes that run nothing.
  const Case cases[] = {
      {0, "Sliding_Loop", {0, 0, 0}, 0, true}, {1, "Wait", {0, 0, 0}, 0, true},
      {2, "Sliding_Loop", {0, 0, 0}, 0, true}, {3, "Sliding_Loop", {-384, 0, 0}, 0, true},
      {4, "Wait", {0, 0, 0}, 1, false},        {-1, "Wait", {0, 0, 0}, 1, false},
  };
  for (const Case& c : cases) {
    // The reset has to come first, because the state and mode set next live in the shared models.
    ModelManager::reset();
    SetState(IngameModel::State::Playing);
    ModelManager::IngameModel().MoveMode = c.moveMode;
    IngameCharacterModel m;
    m.CharageTime = 1;
    Journal j(m);
    Frames(m, 1);
    EXPECT_EQ(m._AnimationTrigger, c.trigger) << c.moveMode;
    EXPECT_TRUE(Near(m.Accel, c.accel, 1e-3f)) << c.moveMode;
    EXPECT_EQ(m.CharageTime, c.charge) << c.moveMode;
    EXPECT_EQ(!j.childRotations.empty(), c.spun) << c.moveMode;
  }
}

TEST_F(RacerModel, NoMovementOutsidePlayOrAfterTheGoal) {
  // Pass 0 is an unfinished racer before play starts, pass 1 a finished racer during play; either
  // condition alone must stop movement.
  for (int finished : {0, 1}) {
    ModelManager::reset();
    SetState(finished ? IngameModel::State::Playing : IngameModel::State::Start);
    IngameCharacterModel m;
    // Set directly instead of through ExecGoal, so that no goal callbacks or delayed pose mix into
    // the journal.
    if (finished) m.goalIndex = 0;
    m.CharageTime = 1;
    Journal j(m);
    Frames(m, 1);
    EXPECT_EQ(m._AnimationTrigger, "Wait");
    EXPECT_TRUE(j.childRotations.empty());
    // Layer and gauge go on.
    EXPECT_EQ(j.layers, std::vector<int>{8});
    // A full charge still shows as power 1, since no movement step has spent it.
    EXPECT_EQ(j.chargePower, std::vector<float>{1});
  }
}

TEST_F(RacerModel, PlayerGoalStandsOnTheMarkerThenShowsThePlace) {
  struct Case {
    int place;
    std::string pose;
  };
  // Place 0 gets the winning pose; place 2 gets the losing one.
  for (const Case& c : {Case{0, "anim Win<Wait"}, Case{2, "anim Loss<Wait"}}) {
    SetState(IngameModel::State::Playing);
    IngameCharacterModel m;
    m.GoalPos = Vec3(-100, 0, 2);
    // Heading 30 and the run trigger differ from the expected result, so the turn to -90 and the
    // change to "Wait" must come from ExecGoal.
    m.Rotation = engine::Yaw(30);
    m.ExceRun();
    Journal j(m);
    m.ExecGoal(c.place);
    // The racer is made kinematic and stops colliding before it is moved to the marker.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"anim Wait<Run", "kinematic", "collide off",
                                                 "move -100.000000,0.000000,2.000000",
                                                 "rot -90.000000", "arrow off"}));
    // The visible model is set once to the identity, so no spin from a slide or turn is left
    // against the body.
    EXPECT_EQ(j.childRotations, std::vector<engine::Quat>{engine::Quat(1, 0, 0, 0)});
    EXPECT_FALSE(m.IsExecFixedUpdate);
    EXPECT_EQ(m.GetGoalIndex(), c.place);
    EXPECT_TRUE(Near(m.Rotation * engine::kForward, {-1, 0, 0}));

    j.Clear();
    // The pose is delayed: 29 frames must stay silent and it must arrive within the next two. The
    // window keeps the test from depending on how the frame times round when summed.
    Frames(m, 29);
    EXPECT_TRUE(j.lines.empty());
    Frames(m, 2);
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"name on", c.pose, "goal " + std::to_string(c.place)}));
    ModelManager::reset();
  }
}

TEST_F(RacerModel, ComputerRacerGoalOnlyTellsTheView) {
  SetState(IngameModel::State::Playing);
  ScriptedRacer m;
  Journal j(m);
  m.ExecGoal(1);
  // Unlike the player's goal, there is no kinematic switch, move or turn, and fixed updates stay
  // on.
  EXPECT_EQ(j.lines, std::vector<std::string>{"arrow off"});
  EXPECT_TRUE(m.IsExecFixedUpdate);
  Frames(m, 31);
  // The journal was not cleared, so the first line is still there. After the delay only the place
  // is reported, without name or pose.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"arrow off", "goal 1"}));
}

TEST_F(RacerModel, StartupCancelsAPendingGoalPose) {
  IngameCharacterModel m;
  m.ExecGoal(0);
  m.Startup();
  Journal j(m);
  // An uncancelled pose appears within 31 frames, so its absence after 40 shows that Startup
  // dropped it.
  Frames(m, 40);
  EXPECT_FALSE(j.Has("anim Win<Wait"));
  EXPECT_FALSE(j.Has("goal 0"));
}

TEST_F(RacerModel, SettersStoreBeforeTheyNotify) {
  IngameCharacterModel m;
  std::vector<std::string> seen;
  // Each callback ignores its argument and reads the model back. A setter that notified before
  // storing would record the old value here.
  m.DelegateChangeHeadPrefabId = [&](int) { seen.push_back(std::to_string(m.GetHeadPrefabId())); };
  m.DelegateChangeBodyPrefabId = [&](int) { seen.push_back(std::to_string(m.GetBodyPrefabId())); };
  m.DelegateChangeSlidingId = [&](int) { seen.push_back(std::to_string(m.GetSlidingId())); };
  m.DelegateChangeFlagId = [&](int) { seen.push_back(std::to_string(m.GetFlagId())); };
  m.DelegateSetNameText = [&](const std::string&) { seen.push_back(m.GetNameText()); };
  m.DelegateSetIsKinematic = [&](bool) { seen.push_back(m.isKinematic ? "k" : "d"); };
  m.DelegateSetActiveCollide = [&](bool) { seen.push_back(m.isActiveCollide ? "c" : "n"); };
  m.SetHeadPrefabId(4);
  m.SetBodyPrefabId(5);
  m.SetSlidingId(6);
  m.SetFlagId(7);
  m.SetNameText("Runner");
  m.SetIsKinematic(true);
  m.SetActiveCollide(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"4", "5", "6", "7", "Runner", "k", "n"}));

  // Installing the visibility callback tells it the current state at once.
  m.SetActive(false);
  std::vector<bool> shown;
  m.SetActiveDelegate([&](bool on) { shown.push_back(on); });
  EXPECT_EQ(shown, std::vector<bool>{false});
}

TEST_F(RacerModel, ClearDelegateDropsOnlyTheRaceViewCallbacks) {
  IngameCharacterModel m;
  int calls = 0;
  // The generic lambda fits every callback signature, and its reference capture makes all copies
  // share one counter.
  auto count = [&calls](auto&&...) { ++calls; };
  m.DelegateChangeAnimation = count;
  m.DelegateSetAnimeType = count;
  m.DelegateStartup = count;
  m.DelegateSetActiveArrow = count;
  m.DelegateSetLayer = count;
  m.DelegateChargePower = count;
  m.DelegateChildRotation = count;
  m.DelegateFixedMove = count;
  m.DelegateSetActive = count;
  m.DelegateChildPosition = count;
  m.DelegateSetActiveName = count;
  m.DelegateResetNavPath = count;
  m.ClearDelegate();
  EXPECT_FALSE(m.DelegateChangeAnimation || m.DelegateSetAnimeType || m.DelegateStartup ||
               m.DelegateSetActiveArrow || m.DelegateSetLayer || m.DelegateChargePower ||
               m.DelegateChildRotation || m.DelegateFixedMove);
  EXPECT_TRUE(m.DelegateSetActive && m.DelegateChildPosition && m.DelegateSetActiveName &&
              m.DelegateResetNavPath);
  // These calls would normally use the dropped callbacks, so they also check that the model copes
  // with having none installed.
  m.Startup();
  m.ExecSliding();
  Frames(m, 1);
  EXPECT_EQ(calls, 1);  // only the kept visibility callback, from Startup
}

TEST_F(RacerModel, GoalLengthIsHorizontalAndCoinsCountOnce) {
  IngameCharacterModel m;
  // The height of 50 must not count: the horizontal offset (-3, 4) gives 5, whereas a full 3D
  // distance would be about 50.2.
  m.CurrentPos = Vec3(0, 50, 0);
  m.GoalPos = Vec3(-3, 0, 4);
  EXPECT_FLOAT_EQ(m.GetGoalLength(), 5);
  m.AddCoin(engine::ObjectHandle{1, 1});
  // The same handle again adds nothing, so touching one coin twice scores once.
  m.AddCoin(engine::ObjectHandle{1, 1});
  m.AddCoin(engine::ObjectHandle{1, 2});  // the slot reused by another coin
  EXPECT_EQ(m.GetCoinNum(), 2);
}

}  // namespace

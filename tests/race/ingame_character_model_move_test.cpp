#include <gtest/gtest.h>

#include "race/ingame_character_model.h"
#include "racer_test_support.h"

namespace {

using engine::Vec3;
using racer_test::Journal;
using racer_test::kFrame;
using racer_test::Near;
using racer_test::ScriptedRacer;

class MoveModes : public racer_test::RacerTest {
 protected:
  // Runs `frames` frames of the charge mode on the racer.
  static void Charge(IngameCharacterModel& m, int frames) {
    for (int i = 0; i < frames; ++i) m.UpdateChargeSlidingMoveType(kFrame);
  }
  static void Racing(IngameCharacterModel& m, int frames) {
    for (int i = 0; i < frames; ++i) m.UpdateRacingGameMoveType(kFrame);
  }
  static float Yaw(const engine::Quat& q) { return engine::ToEulerDegrees(q).y; }
};

// A computer-style racer in the charge mode: it charges while it holds, and releasing a full
// charge slides it along its steering; a shorter charge is lost.
TEST_F(MoveModes, ChargeModeReleaseNeedsAFullCharge) {
  struct Case {
    int heldFrames;
    bool slides;
  };
  for (const Case c : {Case{27, false}, Case{29, false}, Case{31, true}, Case{60, true}}) {
    ScriptedRacer m;
    m.charging = true;
    m.move = Vec3(0, 0, 1);
    Charge(m, c.heldFrames);
    EXPECT_EQ(m._AnimationTrigger, "Run");
    EXPECT_LE(m.CharageTime, 1.0f);
    m.charging = false;
    Charge(m, 1);
    EXPECT_EQ(m.CharageTime, 0) << c.heldFrames;
    EXPECT_EQ(m.IsSliding(), c.slides) << c.heldFrames;
    if (c.slides) {
      EXPECT_EQ(m._AnimationTrigger, "Sliding_Loop");
      EXPECT_TRUE(Near(m.Accel, {0, 0, 384}));
      EXPECT_FLOAT_EQ(m.MaxSpeed, 17.55f);
      EXPECT_TRUE(Near(m.Rotation * engine::kForward, {0, 0, 1}));
      EXPECT_FLOAT_EQ(m.SlidingTime, 1.5f);
      EXPECT_FLOAT_EQ(m.SlidingInputWaitTime, 1.95f);
    } else {
      EXPECT_EQ(m._AnimationTrigger, "Wait");
    }
  }
}

TEST_F(MoveModes, ChargeModeRunForceAndCaps) {
  struct Case {
    bool airborne;
    float cap;
    float force;
  };
  for (const Case c : {Case{false, 5, 15}, Case{true, 6, 18}}) {
    ScriptedRacer m;
    m.onTheFly = c.airborne;
    m.charging = true;
    m.move = Vec3(-0.6f, 0, 0.8f);
    m.SlidingTime = 0.5f;  // a running slide ends at once
    m.Mass = 3;
    Charge(m, 1);
    EXPECT_FLOAT_EQ(m.MaxSpeed, c.cap);
    EXPECT_TRUE(Near(m.Accel, m.move * c.force));
    EXPECT_TRUE(Near(m.Rotation * engine::kForward, m.move));
    EXPECT_EQ(m.SlidingTime, 0);
    EXPECT_EQ(m.Mass, 1);
  }
  // A centred stick asks for no force and leaves the heading alone.
  ScriptedRacer m;
  m.charging = true;
  m.Rotation = engine::Yaw(40);
  Charge(m, 1);
  EXPECT_EQ(m.Accel, Vec3(0));
  EXPECT_FLOAT_EQ(Yaw(m.Rotation), 40);
}

TEST_F(MoveModes, ChargeModeSlipAndFallKeepTheirPoses) {
  // Slipping: the run force is still asked for, but the charge does not grow.
  ScriptedRacer m;
  m.charging = true;
  m.move = Vec3(-1, 0, 0);
  m.ExceSlipBack();
  m.CharageTime = 0.4f;
  Charge(m, 3);
  EXPECT_EQ(m._AnimationTrigger, "Slip_Loop");
  EXPECT_FLOAT_EQ(m.CharageTime, 0.4f);
  EXPECT_TRUE(Near(m.Accel, {-15, 0, 0}));
  // Released while slipping: the charge is dropped, nothing else.
  m.charging = false;
  m.CharageTime = 1;
  Charge(m, 1);
  EXPECT_EQ(m.CharageTime, 0);
  EXPECT_FALSE(m.IsSliding());

  // Falling: charging keeps the fall pose.
  ScriptedRacer f;
  f.charging = true;
  f.onFall = true;
  f.ExceFall();
  Charge(f, 2);
  EXPECT_EQ(f._AnimationTrigger, "Fall");
  EXPECT_FLOAT_EQ(f.CharageTime, 2 * kFrame);
}

TEST_F(MoveModes, ChargeModeRestingTriggers) {
  struct Case {
    std::string from;
    bool falling;
    std::string to;
  };
  const Case cases[] = {
      {"Run", false, "Wait"},
      {"Slip_Loop", false, "Slip_Return"},
      {"Slip_Return", false, "Slip_Return"},
      {"Sliding_Loop", false, "Sliding_Return"},
      {"Sliding_Return", false, "Sliding_Return"},
      {"Fall_Return", false, "Fall_Return"},
      {"Fall", true, "Fall"},
      {"Win", false, "Wait"},
  };
  for (const Case& c : cases) {
    ScriptedRacer m;
    m.ChangeAnimation(c.from);
    m.onFall = c.falling;
    Charge(m, 1);
    EXPECT_EQ(m._AnimationTrigger, c.to) << c.from;
  }
}

TEST_F(MoveModes, ChargeModeSlideTimelineAndInputLock) {
  ScriptedRacer m;
  m.move = Vec3(-1, 0, 0);
  m.CharageTime = 1;
  Charge(m, 1);  // released: the slide starts
  ASSERT_TRUE(m.IsSliding());
  m.Mass = 2;  // as if something had changed it during the slide

  // The racer holds all through the slide, but the lock keeps it from charging.
  m.charging = true;
  int frames = 0;
  while (m.IsSliding()) {
    Charge(m, 1);
    ++frames;
  }
  EXPECT_NEAR(frames, 45, 1);
  EXPECT_EQ(m.Mass, 1);
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Return");
  EXPECT_EQ(m.CharageTime, 0);
  // 1.95 s after the slide's start the lock ends and the racer runs again.
  while (m._AnimationTrigger == "Sliding_Return" && frames < 100) {
    Charge(m, 1);
    ++frames;
  }
  EXPECT_EQ(frames, 59);
  EXPECT_EQ(m._AnimationTrigger, "Run");
  EXPECT_FLOAT_EQ(m.CharageTime, kFrame);
}

TEST_F(MoveModes, SlipSpinOfTheVisibleModel) {
  for (bool airborne : {false, true}) {
    ScriptedRacer m;
    m.onTheFly = airborne;
    m.ExceSlipBack();
    Journal j(m);
    Charge(m, 3);  // 0.1 s
    const engine::Quat expected = airborne ? engine::EulerDegrees(0.81f * 720, 0, 0)
                                           : engine::EulerDegrees(0, 0.81f * 468, 0);
    EXPECT_NEAR(std::abs(glm::dot(j.childRotations.back(), expected)), 1, 1e-5) << airborne;
    Charge(m, 29);
    EXPECT_FALSE(m.IsSlip());
    EXPECT_EQ(j.childRotations.back(), engine::Quat(1, 0, 0, 0));
  }
}

TEST_F(MoveModes, RacingModeSteersTurnsTheCameraAndReturns) {
  ScriptedRacer m;
  m.charging = true;
  m.move = Vec3(0, 0, 1);  // stick fully right
  Racing(m, 30);
  EXPECT_NEAR(m.RotateY, -30, 1e-3);  // 2 degrees a frame
  EXPECT_NEAR(m.DelayRotateYParam, -12, 1e-3);
  EXPECT_TRUE(Near(m.Rotation * engine::kForward, engine::Yaw(-30) * engine::kForward));
  EXPECT_TRUE(Near(m.Accel, engine::Yaw(-32) * engine::kForward * 15.0f));
  EXPECT_EQ(m._AnimationTrigger, "Run");
  Racing(m, 20);
  EXPECT_NEAR(m.DelayRotateYParam, -20, 1e-3);
  Racing(m, 5);
  EXPECT_EQ(m.DelayRotateYParam, -20);  // held at the lag
  EXPECT_FLOAT_EQ(m.DelayRotateY, m.RotateY - 20);
  EXPECT_EQ(m.CharageTime, 0);  // sideways steering does not charge

  m.charging = false;
  Racing(m, 13);
  EXPECT_NEAR(m.DelayRotateYParam, -0.5f, 1e-3);
  Racing(m, 1);
  EXPECT_EQ(m.DelayRotateYParam, 0);
  EXPECT_FLOAT_EQ(m.DelayRotateY, m.RotateY);
}

TEST_F(MoveModes, RacingModePullBackChargesAndSlidesAlongTheHeading) {
  ScriptedRacer m;
  m.charging = true;
  m.move = Vec3(0.3f, 0, 0);  // pulled down, more than a fifth of the radius
  Racing(m, 31);
  EXPECT_EQ(m.CharageTime, 1);
  m.charging = false;
  Racing(m, 1);
  EXPECT_TRUE(m.IsSliding());
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Loop");
  EXPECT_TRUE(Near(m.Accel, {-384, 0, 0}, 1e-3f));
  EXPECT_FLOAT_EQ(m.MaxSpeed, 17.55f);

  // The lock stops the automatic run; the slide's end shows the return pose, which holds
  // "Run" back for half a second.
  int frames = 0;
  while (m._AnimationTrigger == "Sliding_Loop" && frames < 100) {
    Racing(m, 1);
    ++frames;
  }
  EXPECT_NEAR(frames, 45, 1);
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Return");
  EXPECT_TRUE(Near(m.Accel, {-384, 0, 0}, 1e-3f));
  const int returned = frames;
  while (m._AnimationTrigger == "Sliding_Return" && frames < 100) {
    Racing(m, 1);
    ++frames;
  }
  EXPECT_NEAR(frames - returned, 15, 1);
  EXPECT_EQ(m._AnimationTrigger, "Run");
  EXPECT_TRUE(Near(m.Accel, {-15, 0, 0}, 1e-3f));

  // A short pull is lost.
  ScriptedRacer s;
  s.charging = true;
  s.move = Vec3(0.2f, 0, 0);  // not more than a fifth
  Racing(s, 40);
  EXPECT_EQ(s.CharageTime, 0);
}

TEST_F(MoveModes, RacingModeSlipEnds) {
  for (const std::string from : {"Slip_Loop", "Run"}) {
    ScriptedRacer m;
    m.SlipTime = kFrame / 2;
    m.ChangeAnimation(from);
    Racing(m, 1);
    // From any other pose the slip's end shows "Wait", and the automatic run takes over.
    EXPECT_EQ(m._AnimationTrigger, from == "Run" ? "Run" : "Slip_Return");
    EXPECT_FLOAT_EQ(m.runAnimeWait, from == "Run" ? 0 : 0.5f - kFrame);
  }
}

}  // namespace

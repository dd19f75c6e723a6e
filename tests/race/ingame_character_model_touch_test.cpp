// The player's runner steered by the touch panel's model, in the three touch schemes.
#include <gtest/gtest.h>

#include "race/ingame_character_model.h"
#include "race/ingame_touch_model.h"
#include "racer_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using racer_test::kFrame;
using racer_test::Near;
using racer_test::ScriptedRacer;

const Vec2 kCentre(300, 500);

class PlayerTouch : public racer_test::RacerTest {
 protected:
  // A finger held `offset` screen pixels from where it went down (the stick radius is 50).
  static void Hold(Vec2 offset) {
    IngameTouchModel& t = ModelManager::IngameTouchModel();
    t.IsTouch = true;
    t.CircleCenterPos = kCentre;
    t.StickPos = kCentre + offset;
  }
  // Lifted: the stick keeps the offset of the release.
  static void Release(Vec2 offset) {
    Hold(offset);
    ModelManager::IngameTouchModel().IsTouch = false;
  }
  static void Flick(bool on) { ModelManager::IngameTouchModel().IsFlick = on; }

  static void Charge(IngameCharacterModel& m, int frames) {
    for (int i = 0; i < frames; ++i) m.UpdateChargeSlidingMoveType(kFrame);
  }
  static void FlickMode(IngameCharacterModel& m, int frames) {
    for (int i = 0; i < frames; ++i) m.UpdateFlickSlidingMoveType(kFrame);
  }
  static void Pull(IngameCharacterModel& m, int frames) {
    for (int i = 0; i < frames; ++i) m.UpdatePullSlidingMoveType(kFrame);
  }
};

TEST_F(PlayerTouch, ChargeShorterThanTheMaximumGivesNoSlide) {
  IngameCharacterModel m;
  Hold({0, 50});  // stick up: forward, -X
  Charge(m, 27);  // 0.9 s
  EXPECT_EQ(m._AnimationTrigger, "Run");
  EXPECT_TRUE(Near(m.Accel, {-15, 0, 0}));
  EXPECT_FLOAT_EQ(m.MaxSpeed, 5);
  Release({0, 50});
  Charge(m, 1);
  EXPECT_FALSE(m.IsSliding());
  EXPECT_EQ(m.CharageTime, 0);
  EXPECT_EQ(m._AnimationTrigger, "Wait");
}

TEST_F(PlayerTouch, FullChargeSlidesInTheReleaseDirection) {
  struct Case {
    Vec2 release;
    Vec3 force;
  };
  const Case cases[] = {
      {{50, 0}, {0, 0, 384}},   // released pushing right: +Z
      {{0, 25}, {-192, 0, 0}},  // half way up
      {{0, 0}, {0, 0, 0}},      // centred: a slide without force
      {{-50, 0}, {0, 0, -384}},
  };
  for (const Case& c : cases) {
    ModelManager::reset();
    IngameCharacterModel m;
    m.Rotation = engine::Yaw(10);
    Hold({0, 50});
    Charge(m, 31);
    EXPECT_EQ(m.CharageTime, 1);
    Release(c.release);
    Charge(m, 1);
    EXPECT_TRUE(m.IsSliding());
    EXPECT_EQ(m._AnimationTrigger, "Sliding_Loop");
    EXPECT_FLOAT_EQ(m.MaxSpeed, 17.55f);
    EXPECT_FLOAT_EQ(m.SlidingInputWaitTime, 1.95f);
    EXPECT_EQ(m.Mass, 1);
    if (glm::length(c.force) > 0) {
      EXPECT_TRUE(Near(m.Accel, c.force, 1e-3f)) << c.release.x << "," << c.release.y;
      EXPECT_TRUE(Near(m.Rotation * engine::kForward, engine::Normalize(c.force)));
    } else {
      EXPECT_EQ(m.Accel, Vec3(0));
    }
  }
}

TEST_F(PlayerTouch, FingerSteersASlideButCannotChargeUntilTheLockEnds) {
  IngameCharacterModel m;
  m.CharageTime = 1;
  Release({0, 50});
  Charge(m, 1);  // the slide starts along -X
  const engine::Quat heading = m.Rotation;

  Hold({50, 0});  // finger down during the slide, pushing right
  Charge(m, 10);
  EXPECT_TRUE(Near(m.Accel, {0, 0, 12}));
  EXPECT_EQ(m.Rotation, heading);  // steering does not turn the body
  EXPECT_EQ(m.CharageTime, 0);
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Loop");

  int frames = 10;  // since the slide started
  while (m._AnimationTrigger != "Run" && frames < 100) {
    Charge(m, 1);
    ++frames;
  }
  EXPECT_EQ(frames, 59);  // the 1.95 s lock from the slide's start
  EXPECT_TRUE(Near(m.Accel, {0, 0, 15}));
}

TEST_F(PlayerTouch, AirborneRunCapAndForce) {
  IngameCharacterModel m;
  m.onTheFly = true;
  Hold({0, 30});  // 0.6 of the radius, up
  Charge(m, 1);
  EXPECT_FLOAT_EQ(m.MaxSpeed, 6);
  EXPECT_TRUE(Near(m.Accel, {-0.6f * 18, 0, 0}));
}

TEST_F(PlayerTouch, ComputerRacerSteersItsSlideWhileThePlayersFingerIsDown) {
  ScriptedRacer npc;
  npc.move = Vec3(-1, 0, 0);
  npc.CharageTime = 1;
  Charge(npc, 1);
  npc.Accel = Vec3(0);
  npc.move = Vec3(0, 0, -1);
  Charge(npc, 1);
  EXPECT_EQ(npc.Accel, Vec3(0));  // nobody touches
  Hold({0, 0});
  Charge(npc, 1);
  EXPECT_TRUE(Near(npc.Accel, {0, 0, -12}));
}

TEST_F(PlayerTouch, FlickMode) {
  IngameCharacterModel m;
  Hold({0, 50});
  FlickMode(m, 5);
  EXPECT_EQ(m._AnimationTrigger, "Run");
  EXPECT_TRUE(Near(m.Accel, {-15, 0, 0}));
  EXPECT_FLOAT_EQ(m.CharageTime, 5 * kFrame);

  Flick(true);  // no charge needed
  FlickMode(m, 1);
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Loop");
  EXPECT_TRUE(Near(m.Accel, {-384, 0, 0}));
  EXPECT_FLOAT_EQ(m.MaxSpeed, 17.55f);

  // While locked nothing answers the finger; the slide runs out into its return pose.
  m.Accel = Vec3(0);
  Release({0, 0});
  Flick(false);
  FlickMode(m, 50);
  EXPECT_EQ(m.Accel, Vec3(0));
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Loop");
  FlickMode(m, 10);
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Return");
  EXPECT_EQ(m.CharageTime, 0);
}

TEST_F(PlayerTouch, PullModeAimsBackwardsAndSlidesAwayFromTheStick) {
  IngameCharacterModel m;
  Hold({0, -50});  // pulled down: the racer faces up the course (-X)
  Pull(m, 31);
  EXPECT_EQ(m._AnimationTrigger, "Run");
  EXPECT_TRUE(Near(m.Rotation * engine::kForward, {-1, 0, 0}));
  EXPECT_EQ(m.Accel, Vec3(0));  // turning on the spot
  Release({0, -50});
  Pull(m, 1);
  EXPECT_TRUE(Near(m.Accel, {-672, 0, 0}, 1e-3f));
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Loop");
  EXPECT_EQ(m.CharageTime, 0);

  // A short pull is lost; a centred stick faces yaw 0.
  IngameCharacterModel s;
  Hold({0, 0});
  Pull(s, 10);
  EXPECT_EQ(s.Rotation, engine::Quat(1, 0, 0, 0));
  Release({0, 0});
  Pull(s, 1);
  EXPECT_FALSE(s.IsSliding());
  EXPECT_EQ(s._AnimationTrigger, "Wait");
}

}  // namespace

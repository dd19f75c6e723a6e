// What a racer makes heard and felt: the player's loop sounds, hit sounds and haptic pulses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/se_model.h"
#include "audio/vibrate_util.h"
#include "engine/core/trace.h"
#include "engine/platform/platform.h"
#include "race/ingame_character_model.h"
#include "race/racer_raycaster.h"
#include "racer_test_support.h"
#include "screens/ingame_ui_characters_model.h"
#include "util/game_context.h"
#include "util/timer_delegate_manager.h"

namespace {

using engine::Vec3;
using racer_test::kFrame;
using racer_test::ScriptedRacer;

constexpr int RUN = 3, SLIDING = 4, SLIP = 5, HIT_CHARACTER = 10, HIT_OBJECT = 11;

class Feedback : public racer_test::RacerTest {
 protected:
  void SetUp() override {
    RacerTest::SetUp();
    engine::Platform::Install(engine::Platform::Recording(""));
    VibrateUtil::timerDelegateManager().Clear();
    for (int id : {RUN, SLIDING, SLIP, HIT_CHARACTER, HIT_OBJECT}) {
      ModelManager::SeModel().addParam({id, "se" + std::to_string(id), false});
    }
  }
  void TearDown() override {
    VibrateUtil::timerDelegateManager().Clear();
    RacerTest::TearDown();
  }
  // Sound ids played so far, in order.
  std::vector<int> Sounds(size_t from = 0) const {
    std::vector<int> ids;
    const auto events = trace.OfType("se");
    for (size_t i = from; i < events.size(); ++i) ids.push_back(events[i]["id"].get<int>());
    return ids;
  }
  size_t Pulses() const { return trace.OfType("vibrate").size(); }
  static size_t PendingPulses() { return VibrateUtil::timerDelegateManager().Count(); }

  // Frames of the player's loop sounds at a body speed, returning the frames that played.
  std::vector<int> LoopFrames(IngameCharacterModel& m, float speed, int frames) {
    const RacerBody body{Vec3(0), Vec3(speed, 0, 0), Vec3(0, 0, 1)};
    std::vector<int> played;
    for (int f = 0; f < frames; ++f) {
      GameContext::clock().BeginFrame(kFrame);
      const size_t before = trace.OfType("se").size();
      m.UpdateSE(&body);
      if (trace.OfType("se").size() > before) played.push_back(f);
    }
    return played;
  }

  engine::TraceCapture trace;
};

TEST_F(Feedback, LoopSoundsRepeatWhileTheStateLasts) {
  struct Case {
    std::string trigger;
    int sound;
    std::vector<int> frames;  // of 62
  };
  const Case cases[] = {
      {"Sliding_Loop", SLIDING, {0, 30, 61}},  // every second (a float step may add a frame)
      {"Slip_Loop", SLIP, {0, 24, 49}},        // every 0.8 s
      {"Wait", 0, {}},
      {"Fall", 0, {}},
  };
  for (const Case& c : cases) {
    const size_t start = Sounds().size();
    IngameCharacterModel m;
    m.ChangeAnimation(c.trigger);
    const std::vector<int> frames = LoopFrames(m, 1.0f, 62);
    ASSERT_EQ(frames.size(), c.frames.size()) << c.trigger;
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], c.frames[i], 1) << c.trigger;
    for (int id : Sounds(start)) EXPECT_EQ(id, c.sound);
  }
  // Running: every 0.2 s, six frames apart.
  IngameCharacterModel run;
  run.ExceRun();
  const std::vector<int> frames = LoopFrames(run, 3, 30);
  ASSERT_GE(frames.size(), 5u);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 6, 1);
}

TEST_F(Feedback, SlowOrMissingBodiesAreSilentAndKeepTheSoundState) {
  IngameCharacterModel m;
  m.ExecSliding();
  EXPECT_EQ(LoopFrames(m, 5, 1), std::vector<int>{0});
  EXPECT_TRUE(m.execSlidingSE);
  m.ExceRun();
  EXPECT_TRUE(LoopFrames(m, 0.99f, 10).empty());
  EXPECT_TRUE(m.execSlidingSE);  // flags keep their values below speed 1
  EXPECT_FALSE(m.execRunSE);
  EXPECT_NEAR(m.waitSlidingSE, 1 - 10 * kFrame, 1e-4);  // the countdowns still run

  const float wait = m.waitRunSE;
  m.UpdateSE(static_cast<const RacerBody*>(nullptr));
  m.UpdateSE(static_cast<engine::Rigidbody*>(nullptr));
  EXPECT_EQ(m.waitRunSE, wait);

  // A new state's sound starts at once and clears the others' flags.
  EXPECT_EQ(LoopFrames(m, 2, 1), std::vector<int>{0});
  EXPECT_EQ(Sounds(), (std::vector<int>{SLIDING, RUN}));
  EXPECT_FALSE(m.execSlidingSE);
  EXPECT_TRUE(m.execRunSE);
}

TEST_F(Feedback, GoalPulses) {
  SetState(IngameModel::State::Playing);
  struct Case {
    bool player;
    int place;
    size_t pulsesAtOnce;
    size_t pulsesAfterASecond;  // including the three-pulse pattern's first
    size_t pending;
  };
  for (const Case c : {Case{true, 0, 0, 0, 0}, Case{true, 1, 0, 1, 2}, Case{false, 0, 1, 1, 0},
                       Case{false, 3, 1, 1, 0}}) {
    VibrateUtil::timerDelegateManager().Clear();
    const size_t start = Pulses();
    ScriptedRacer npc;
    IngameCharacterModel player;
    IngameCharacterModel& m = c.player ? player : npc;
    m.ExecGoal(c.place);
    EXPECT_EQ(Pulses() - start, c.pulsesAtOnce);
    Frames(m, 31);
    EXPECT_EQ(Pulses() - start, c.pulsesAfterASecond) << c.player << c.place;
    EXPECT_EQ(PendingPulses(), c.pending);
  }
}

TEST_F(Feedback, HitSoundsAndDamagePulse) {
  ScriptedRacer slider;
  slider.SlidingTime = 1;
  struct Case {
    bool player;
    std::string name;
    IngameCharacterModel* other;
    std::vector<int> sounds;
    size_t pulses;
  };
  const Case cases[] = {
      {true, "Rock", nullptr, {HIT_OBJECT}, 1},
      {false, "Rock", nullptr, {HIT_OBJECT}, 0},
      {true, "Player", &slider, {HIT_CHARACTER}, 1},
      {true, "Player", nullptr, {HIT_CHARACTER}, 0},  // no racer behind it: the sound only
      {true, "Wall", nullptr, {}, 0},                 // at speed 2
      {true, "Floor", nullptr, {}, 0},
  };
  for (const Case& c : cases) {
    const size_t sounds = Sounds().size();
    const size_t pulses = Pulses();
    ScriptedRacer npc;
    IngameCharacterModel player;
    IngameCharacterModel& m = c.player ? player : npc;
    m.Speed = 2;
    m.OnCollisionEnter(RacerBody{},
                       RacerContact{c.name, c.other, std::nullopt, {Vec3(0)}, Vec3(0, 6, 0)});
    EXPECT_EQ(Sounds(sounds), c.sounds) << c.name;
    EXPECT_EQ(Pulses() - pulses, c.pulses) << c.name << c.player;
  }

  // Knocking the player over through the slider's trigger shakes the phone; an NPC does not.
  for (bool victimIsPlayer : {true, false}) {
    const size_t pulses = Pulses();
    ScriptedRacer npc;
    IngameCharacterModel player;
    IngameCharacterModel& victim = victimIsPlayer ? player : npc;
    slider.OnCollisionTrigger(RacerBody{}, RacerTouch{"Player", &victim, std::nullopt});
    EXPECT_EQ(Sounds().back(), HIT_CHARACTER);
    EXPECT_EQ(Pulses() - pulses, victimIsPlayer ? 1u : 0u);
  }

  // The podium characters of the title and matching screens bump each other silently.
  const size_t sounds = Sounds().size();
  const size_t pulses = Pulses();
  IngameUICharacterModel podium, neighbour;
  neighbour.SlidingTime = 1;
  podium.OnCollisionEnter(
      RacerBody{}, RacerContact{"Player", &neighbour, std::nullopt, {Vec3(0)}, Vec3(0, 6, 0)});
  podium.OnCollisionEnter(RacerBody{},
                          RacerContact{"Rock", nullptr, std::nullopt, {Vec3(0)}, Vec3(0, 6, 0)});
  neighbour.OnCollisionTrigger(RacerBody{}, RacerTouch{"Player", &podium, std::nullopt});
  EXPECT_EQ(Sounds().size(), sounds);
  EXPECT_EQ(Pulses(), pulses);
}

// Put back on the course, the player gets the falling pattern at once and the landing pulse on
// its first grounded frame, even without a fall pose.
TEST_F(Feedback, ReturnToTheCourseAndLanding) {
  struct Course : RacerRaycaster {
    float floorDistance = 20;
    std::vector<RacerRayHit> RaycastAll(const Vec3&, const Vec3&) override {
      return {RacerRayHit{"Floor", Vec3(0), Vec3(0, 1, 0), floorDistance}};
    }
    std::optional<RacerRayHit> RaycastLayer(const Vec3&, const Vec3&, int) override {
      return RacerRayHit{"Floor", Vec3(0), Vec3(0, 1, 0), 1000};
    }
  } course;
  IngameCharacterModel m;
  m.SetRaycaster(&course);
  m.ReturnLastFloorPoint();
  EXPECT_EQ(Pulses(), 1u);
  EXPECT_EQ(PendingPulses(), 2u);
  VibrateUtil::timerDelegateManager().Clear();
  m.UpdateRaycastHits(Vec3(0, 15, 0));  // still dropping
  EXPECT_EQ(Pulses(), 1u);
  course.floorDistance = 0.5f;
  m.UpdateRaycastHits(Vec3(0));
  m.UpdateRaycastHits(Vec3(0));
  EXPECT_EQ(Pulses(), 2u);
  EXPECT_FALSE(m.fallReturn);

  ScriptedRacer npc;
  npc.SetRaycaster(&course);
  npc.ReturnLastFloorPoint();
  npc.UpdateRaycastHits(Vec3(0));
  EXPECT_EQ(Pulses(), 2u);
}

}  // namespace

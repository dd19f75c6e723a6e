#include <gtest/gtest.h>

#include <cmath>

#include "race/ingame_character_model.h"
#include "race/ingame_effect_model.h"
#include "race/racer_raycaster.h"
#include "racer_test_support.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;
using racer_test::Journal;
using racer_test::Near;
using racer_test::ScriptedRacer;

// A course the test lays out: the hits under the racer, and floor on layer 10 from some
// sideways offset outwards.
class FakeCourse : public RacerRaycaster {
 public:
  std::vector<RacerRayHit> hits;
  float floorFromZ = 0;  // layer-10 floor where the ray's z >= this
  bool anyFloor = true;
  // Origins and layers are recorded in call order, so a test can check both how many rays were
  // cast and in which sequence.
  std::vector<Vec3> layerRays;
  std::vector<int> layers;
  std::vector<Vec3> allRays;

  std::vector<RacerRayHit> RaycastAll(const Vec3& origin, const Vec3& direction) override {
    EXPECT_EQ(direction, Vec3(0, -1, 0));
    allRays.push_back(origin);
    return hits;
  }
  std::optional<RacerRayHit> RaycastLayer(const Vec3& origin, const Vec3& direction,
                                          int layer) override {
    EXPECT_EQ(direction, Vec3(0, -1, 0));
    layerRays.push_back(origin);
    layers.push_back(layer);
    if (!anyFloor || origin.z < floorFromZ) return std::nullopt;
    // The floor found here is level at height 2, whatever the height of the ray's origin.
    return RacerRayHit{"Floor", Vec3(origin.x, 2, origin.z), Vec3(0, 1, 0), origin.y - 2};
  }
};

// The ground ray starts 0.5 above the racer, so for a racer at height 0 the hit lies at 0.5 -
// distance: a distance of 0.55 gives a point at -0.05.
RacerRayHit Hit(const std::string& name, float distance, Vec3 normal = Vec3(0, 1, 0)) {
  return RacerRayHit{name, Vec3(1, 0.5f - distance, 2), normal, distance};
}

class Contacts : public racer_test::RacerTest {
 protected:
  void SetUp() override {
    RacerTest::SetUp();
    // The effect model is shared, so impacts of every racer in a test land in one list; it is
    // cleared by hand where cases must not mix.
    ModelManager::IngameEffectModel().ImpactEffectDelegate = [this](const Vec3& p) {
      impacts.push_back(p);
    };
  }
  std::vector<Vec3> impacts;
};

// Two separate questions are asked of the same hits. Lotion is true unless a course plate lies on
// the carrying floor, so it is true even with no hits at all. Airborne is true unless a floor is
// within reach, and a course plate never counts as that floor, even with "floor" in its name.
// Names match in either letter case.
TEST_F(Contacts, GroundRayClassesLotionAndReach) {
  struct Case {
    std::string what;
    std::vector<RacerRayHit> hits;
    bool lotion;
    bool airborne;
  };
  // Distances include the 0.5 by which the ray's origin is raised: 0.58 means a floor 0.08 under
  // the racer, still ground, while 0.60 means 0.10 and is already airborne.
  const Case cases[] = {
      {"plate on floor", {Hit("CoursePlate_3", 0.5f), Hit("Floor_01", 0.55f)}, false, false},
      {"bare floor", {Hit("floor", 0.5f)}, true, false},
      {"nothing", {}, true, true},
      {"plate only", {Hit("CoursePlate", 0.5f)}, false, true},
      {"plate named like a floor", {Hit("courseplatefloor", 0.5f)}, false, true},
      {"floor 0.08 below", {Hit("Floor", 0.58f)}, true, false},
      {"floor 0.10 below", {Hit("Floor", 0.60f)}, true, true},
      {"the nearest floor counts", {Hit("Floor", 0.5f), Hit("FloorBelow", 3)}, true, false},
      {"in any list order", {Hit("FloorBelow", 3), Hit("Floor", 0.5f)}, true, false},
      {"an obstacle is no floor", {Hit("Rock", 0.5f)}, true, true},
  };
  for (const Case& c : cases) {
    for (bool fixedWait : {false, true}) {
      FakeCourse course;
      course.hits = c.hits;
      IngameCharacterModel m;
      m.SetRaycaster(&course);
      m.IsFixedDefaultWait = fixedWait;
      Journal j(m);
      m.UpdateRaycastHits(Vec3(1, 0, 2));
      EXPECT_EQ(course.allRays, std::vector<Vec3>{Vec3(1, 0.5f, 2)});
      EXPECT_EQ(m.onLotion, c.lotion) << c.what;
      EXPECT_EQ(m.onTheFly, c.airborne) << c.what;
      // The fixed flag forces wait type 0 on both surfaces; without it lotion selects 1. The flag
      // must not alter the lotion state itself, which is why both are checked in each pass.
      const int waitType = !fixedWait && c.lotion ? 1 : 0;
      EXPECT_EQ(j.lines.back(), "wait type " + std::to_string(waitType)) << c.what;
    }
  }
}

// A bridge over a lower section: the ray from a racer on the bridge also meets the floor, the
// course plate and the accelerator board of the section below, listed before or after the bridge.
TEST_F(Contacts, OnABridgeTheNearestFloorCarriesTheRacer) {
  const Vec3 slope = glm::normalize(Vec3(0.2f, 1, 0));
  const RacerRayHit bridge{"Floor_Bridge", Vec3(1, 3, 2), slope, 0.55f};
  const RacerRayHit lower{"Floor_Lower", Vec3(1, 0, 2), Vec3(0, 1, 0), 3.55f};
  // Its name holds both "Floor" and "CoursePlate", so it tests that a plate below the carrying
  // floor neither takes that role nor clears lotion. The distances all fit a ray from height 3.55:
  // 3.55 - 3.45 = 0.1 here, 3.55 - 0.55 = 3 for the bridge.
  const RacerRayHit lowerPlate{"Floor_CoursePlate_Lower", Vec3(1, 0.1f, 2), Vec3(0, 1, 0), 3.45f};
  const RacerRayHit lowerBoard{"Accelerator_Lower", Vec3(1, 0.1f, 2), Vec3(0, 1, 0), 3.45f};
  const RacerRayHit bridgePlate{"CoursePlate_Bridge", Vec3(1, 3.05f, 2), slope, 0.5f};
  struct Case {
    std::string what;
    std::vector<RacerRayHit> hits;
    bool lotion;
  };
  const Case cases[] = {
      {"bridge listed first", {bridge, lower}, true},
      {"bridge listed last", {lower, lowerPlate, lowerBoard, bridge}, true},
      {"plate on the bridge", {lower, bridgePlate, bridge}, false},
  };
  for (const Case& c : cases) {
    FakeCourse course;
    course.hits = c.hits;
    IngameCharacterModel m;
    m.SetRaycaster(&course);
    m.Startup();
    m.onTheFly = true;  // coming down onto the bridge
    // Makes the once-a-second floor sample due in this very update; otherwise PrevFloorPos would
    // not yet hold the bridge point.
    m.lastTimePrevFloorPos = 0;
    Journal j(m);
    m.UpdateRaycastHits(Vec3(1, 3.05f, 2));
    EXPECT_FALSE(m.onTheFly) << c.what;
    EXPECT_TRUE(j.Has("reset path")) << c.what << ": the landing on the bridge";
    EXPECT_EQ(m.PrevFloorPos, bridge.point) << c.what;
    EXPECT_EQ(m.floorNormal, slope) << c.what;
    EXPECT_EQ(m.onLotion, c.lotion) << c.what;
    EXPECT_EQ(m.AccelBoardPower, Vec3(0)) << c.what << ": the board below does not push";
  }
}

TEST_F(Contacts, WaitPoseReplaysWhenTheSurfaceChanges) {
  FakeCourse course;
  course.hits = {Hit("CoursePlate", 0.5f), Hit("Floor", 0.5f)};
  IngameCharacterModel m;
  m.SetRaycaster(&course);
  Journal j(m);
  m.UpdateRaycastHits(Vec3(0));  // onto the plate: lotion false, was false
  EXPECT_FALSE(j.Has("anim Wait<Wait"));
  course.hits = {Hit("Floor", 0.5f)};
  // The first update changes lotion from false to true and replays the wait pose; the second sees
  // the same surface and must not, hence a count of exactly one.
  m.UpdateRaycastHits(Vec3(0));
  m.UpdateRaycastHits(Vec3(0));
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "anim Wait<Wait"), 1);
  // A running racer is not disturbed.
  m.ExceRun();
  j.Clear();
  course.hits = {Hit("CoursePlate", 0.5f), Hit("Floor", 0.5f)};
  m.UpdateRaycastHits(Vec3(0));
  EXPECT_FALSE(j.Has("anim Wait<Wait"));
}

TEST_F(Contacts, LastFloorPointIsSampledOnceASecondEvenInTheAir) {
  FakeCourse course;
  course.hits = {Hit("Floor", 3)};  // well below: airborne
  IngameCharacterModel m;
  m.SetRaycaster(&course);
  m.Startup();
  int frames = 0;
  while (m.PrevFloorPos == Vec3(0) && frames < 100) {
    GameContext::clock().BeginFrame(racer_test::kFrame);
    m.UpdateRaycastHits(Vec3(1, 0, 2));
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_EQ(m.PrevFloorPos, Vec3(1, -2.5f, 2));
  EXPECT_EQ(m.lastTimePrevFloorPos, 1);
  EXPECT_TRUE(m.onTheFly);
}

TEST_F(Contacts, LandingEndsTheFall) {
  FakeCourse course;
  course.hits = {Hit("Floor", 0.5f, Vec3(0.6f, 0.8f, 0))};
  // The same floor is met once from the air and once while already grounded. Only the change from
  // airborne to grounded ends the fall pose and restores gravity and mass; the floor normal and
  // the fallReturn flag are updated in both cases.
  for (bool wasAirborne : {true, false}) {
    IngameCharacterModel m;
    m.SetRaycaster(&course);
    m.onTheFly = wasAirborne;
    m.onFall = true;
    m.ExceFall();
    m.Gravity = Vec3(0, -9.81f * 0.7f, 0);
    m.Mass = 3;
    m.fallReturn = true;
    Journal j(m);
    m.UpdateRaycastHits(Vec3(0));
    EXPECT_FALSE(m.fallReturn);
    EXPECT_EQ(m.floorNormal, Vec3(0.6f, 0.8f, 0));
    EXPECT_EQ(j.Has("reset path"), wasAirborne);
    EXPECT_EQ(m._AnimationTrigger, wasAirborne ? "Fall_Return" : "Fall");
    EXPECT_EQ(m.onFall, !wasAirborne);
    EXPECT_EQ(m.Gravity.y, wasAirborne ? -9.81f : -9.81f * 0.7f);
    EXPECT_EQ(m.Mass, wasAirborne ? 1 : 3);
  }
}

TEST_F(Contacts, AcceleratorPushesAlongItsMinusXAndKeepsTheSlideGoing) {
  FakeCourse course;
  RacerRayHit board = Hit("Accelerator_2", 0.4f);
  // The yaw takes the board's right axis from +X to -Z, and the push runs opposite to that axis,
  // so it comes out as +Z with a strength of 200.
  board.objectRight = engine::Yaw(90) * Vec3(1, 0, 0);  // a board turned to push along +Z
  course.hits = {board, Hit("Floor", 0.5f)};
  IngameCharacterModel m;
  m.SetRaycaster(&course);
  m.UpdateRaycastHits(Vec3(0));
  EXPECT_TRUE(Near(m.AccelBoardPower, {0, 0, 200}));
  EXPECT_EQ(m._AnimationTrigger, "Sliding_Loop");
  // A nearly finished slide shows that staying on the board sets both timers back to their full
  // values instead of letting them run out.
  m.SlidingTime = 0.2f;
  m.UpdateRaycastHits(Vec3(0));
  EXPECT_FLOAT_EQ(m.SlidingTime, 1.5f);
  EXPECT_FLOAT_EQ(m.SlidingInputWaitTime, 1.95f);
}

TEST_F(Contacts, SlopeDirection) {
  struct Case {
    Vec3 normal;
    Vec3 velocity;
    int expected;
  };
  // The result is 1 for uphill, -1 for downhill and 0 for flat. A tilt of about 6 degrees, normal
  // (0.1, 0.995, 0), still counts as flat, and so does an upright normal that is not of unit
  // length.
  const Case cases[] = {
      {{0, 1, 0}, {1, 0, 0}, 0},           {{0.1f, 0.995f, 0}, {1, 0, 0}, 0},
      {{0.5f, 0.866f, 0}, {1, -1, 0}, -1},  // moving the way the slope falls
      {{0.5f, 0.866f, 0}, {-1, 1, 0}, 1},   // climbing
      {{0.5f, 0.866f, 0}, {0, 0, 1}, -1},   // across counts as downhill
      {{0, 2, 0}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    IngameCharacterModel m;
    m.floorNormal = c.normal;
    EXPECT_EQ(m.CheckFloorSloopUpDown(c.velocity), c.expected);
  }
}

// A racer at the origin facing -X hits things in front of or behind it.
TEST_F(Contacts, SolidContactsByNameSpeedAndSide) {
  struct Case {
    std::string name;
    float speed;  // the racer's own speed
    Vec3 point;
    float relativeSpeed;
    Vec3 floorNormal;
    Vec3 velocity;
    std::string slipType;  // "" when the contact is ignored
  };
  const Vec3 flat(0, 1, 0), slope(-0.5f, 0.866f, 0);  // falls towards -X
  // On flat ground the relative speed picks the strength and the contact point picks the side:
  // below 5 gives type 2 in front and 1 behind, from 5 up gives 3 in front and 0 behind. A wall is
  // judged by the racer's own speed instead: it is ignored at 1.5 but causes a slip at 0.5, even
  // with the same relative speed of 9.
  const Case cases[] = {
      {"Floor_1", 0, {-1, 0, 0}, 9, flat, {}, ""},
      {"JumpBase", 0, {-1, 0, 0}, 9, flat, {}, ""},
      {"Wall_L", 1.5f, {-1, 0, 0}, 9, flat, {}, ""},
      {"Wall_L", 0.5f, {-1, 0, 0}, 9, flat, {}, "3"},
      {"Rock", 3, {-1, 0, 0}, 4.9f, flat, {}, "2"},
      {"Rock", 3, {1, 0, 0}, 4.9f, flat, {}, "1"},
      {"Rock", 3, {-1, 0, 0}, 5.0f, flat, {}, "3"},
      {"Rock", 3, {1, 0, 0}, 5.0f, flat, {}, "0"},
      {"Rock", 3, {1, 0, 0}, 6, slope, {-3, 0, 0}, "5"},  // downhill: rolls forward
      {"Rock", 3, {-1, 0, 0}, 6, slope, {3, 0, 0}, "4"},  // uphill: rolls back
  };
  for (const Case& c : cases) {
    impacts.clear();
    IngameCharacterModel m;
    m.Speed = c.speed;
    m.floorNormal = c.floorNormal;
    Journal j(m);
    RacerContact contact;
    contact.otherName = c.name;
    // The second point is a decoy: the impact effect must appear at the first one only.
    contact.points = {c.point, Vec3(9)};
    contact.relativeVelocity = Vec3(0, 0, c.relativeSpeed);
    m.OnCollisionEnter(RacerBody{Vec3(0), c.velocity, Vec3(-1, 0, 0)}, contact);
    if (c.slipType.empty()) {
      EXPECT_TRUE(j.lines.empty()) << c.name;
      EXPECT_TRUE(impacts.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(j.lines, (std::vector<std::string>{"anim Slip_Loop<Wait", "Slip_Type=" + c.slipType}))
        << c.name << " " << c.relativeSpeed;
    EXPECT_EQ(impacts, std::vector<Vec3>{c.point});
    // Hitting a solid object makes the racer slip but never throws it.
    EXPECT_EQ(m.ReboundingPower, Vec3(0));
  }
}

TEST_F(Contacts, RacersOnlyKnockEachOtherWhileSliding) {
  ScriptedRacer other;
  other.BlowupScale = 1.1f;
  other.Rotation = engine::Yaw(0);  // facing +Z
  IngameCharacterModel m;
  m.CurrentPos = Vec3(-50, 0, 0);
  m.GoalPos = Vec3(-100, 0, 0);
  Journal j(m);
  // No body is given for the other racer, so its heading has to come from its Rotation. The
  // contact point equals this racer's own position, which counts as in front, and the relative
  // speed of 3 is below 5, so the slip type is 2.
  RacerContact contact{"Player(NPC0)", &other, std::nullopt, {Vec3(-50, 0, 0)}, Vec3(0, 0, 3)};

  m.OnCollisionEnter(RacerBody{m.CurrentPos, {}, {-1, 0, 0}}, contact);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_TRUE(impacts.empty());

  // With neither racer sliding the contact above left no trace; a slide on the other's side alone
  // is enough to knock this one.
  other.SlidingTime = 0.5f;
  m.OnCollisionEnter(RacerBody{m.CurrentPos, {}, {-1, 0, 0}}, contact);
  EXPECT_NEAR(glm::length(m.ReboundingPower), 600 * 1.1f, 1e-2);
  // Back (away from the goal, +X) and up at 45 degrees, turned by at most 30 degrees.
  const Vec3 dir = engine::Normalize(m.ReboundingPower);
  EXPECT_NEAR(dir.y, std::sqrt(0.5f), 1e-4);
  // At 45 degrees the horizontal part is 0.707 long, and a turn of up to 30 degrees leaves at
  // least 0.707 * 0.866 = 0.612 of it along +X.
  EXPECT_GE(dir.x, std::sqrt(0.5f) * std::cos(glm::radians(30.0f)) - 1e-4f);
  EXPECT_TRUE(m.onTheFly);
  EXPECT_EQ(j.lines.back(), "Slip_Type=2");  // slow hit, in front
  EXPECT_EQ(impacts.size(), 1u);

  // A "player" object without a racer behind it: only the sound.
  IngameCharacterModel lone;
  Journal lj(lone);
  contact.otherRacer = nullptr;
  lone.OnCollisionEnter(RacerBody{}, contact);
  EXPECT_TRUE(lj.lines.empty());
  EXPECT_EQ(lone.ReboundingPower, Vec3(0));
  // Still the one impact from the sliding hit; a contact with no racer behind it adds none.
  EXPECT_EQ(impacts.size(), 1u);
}

TEST_F(Contacts, BlowModes) {
  struct Case {
    int blowMode;
    bool thrownUp;
    bool massReset;
  };
  for (const Case c :
       {Case{0, true, true}, Case{1, false, false}, Case{2, true, false}, Case{3, false, false}}) {
    // The rule is read from the shared game model, so it has to be set before the contact is
    // delivered.
    ModelManager::IngameModel().BlowMode = c.blowMode;
    ScriptedRacer attacker;
    attacker.SlidingTime = 1;
    attacker.BlowupScale = 0.9f;
    attacker.CurrentPos = Vec3(-40, 0, 0);
    attacker.GoalPos = Vec3(-100, 0, 0);
    IngameCharacterModel victim;
    victim.Mass = 3;
    // The victim faces +Z, across the line between the two racers, so a push along X cannot have
    // come from its own heading.
    const RacerBody victimBody{Vec3(-41, 0, 0), {}, Vec3(0, 0, 1)};
    victim.OnCollisionEnter(
        victimBody,
        RacerContact{
            "Player", &attacker, RacerBody{{}, {}, Vec3(-1, 0, 0)}, {Vec3(-40.5f, 0, 0)}, Vec3(0)});
    // The attacker's scale applies, not the victim's: 600 * 0.9 = 540.
    const float size = glm::length(victim.ReboundingPower);
    if (c.blowMode == 3) {
      EXPECT_EQ(victim.ReboundingPower, Vec3(0));
    } else if (c.thrownUp) {
      EXPECT_NEAR(size, 540, 1e-2) << c.blowMode;
      EXPECT_GT(victim.ReboundingPower.y, 0);
    } else {
      // Pushed back against the attacker's heading.
      EXPECT_TRUE(Near(victim.ReboundingPower, {540, 0, 0}, 1e-2f)) << c.blowMode;
    }
    EXPECT_EQ(victim.onTheFly, c.thrownUp) << c.blowMode;
    EXPECT_EQ(victim.Mass, c.massReset ? 1 : 3) << c.blowMode;
    EXPECT_TRUE(victim.IsSlip());  // the slip comes whatever the rule
  }
}

TEST_F(Contacts, SlidingRacerKnocksTheOtherThroughItsTrigger) {
  ScriptedRacer attacker;
  attacker.CurrentPos = Vec3(-30, 0, 0);
  attacker.GoalPos = Vec3(-100, 0, 0);
  IngameCharacterModel victim;
  Journal j(victim);
  const RacerBody attackerBody{Vec3(-30, 0, 0), Vec3(-8, 0, 0), Vec3(-1, 0, 0)};
  RacerTouch touch{"Player", &victim, RacerBody{Vec3(-31, 0, 0), {}, Vec3(1, 0, 0)}};

  attacker.OnCollisionTrigger(attackerBody, touch);  // not sliding
  EXPECT_TRUE(j.lines.empty());

  attacker.SlidingTime = 1;
  // Both conditions are needed: a touch named "Coin" is ignored although it carries a racer, and
  // one named "Player" is ignored when it carries none.
  attacker.OnCollisionTrigger(attackerBody, RacerTouch{"Coin", &victim, std::nullopt});
  attacker.OnCollisionTrigger(attackerBody, RacerTouch{"Player", nullptr, std::nullopt});
  EXPECT_TRUE(j.lines.empty());
  EXPECT_TRUE(impacts.empty());

  // The slider's own trigger call changes the victim, not the slider. A touch has no contact
  // points, so the impact is placed at the attacker's position, and the slip strength follows from
  // the bodies' velocities: 8 against 0 is above 5.
  attacker.OnCollisionTrigger(attackerBody, touch);
  EXPECT_NEAR(glm::length(victim.ReboundingPower), 600, 1e-2);
  // Thrown along the attacker's own line away from the goal.
  EXPECT_GT(victim.ReboundingPower.x, 0);
  // The attacker is in front of the victim (which faces +X) and fast: a full front slip.
  EXPECT_EQ(j.lines.back(), "Slip_Type=3");
  EXPECT_EQ(impacts, std::vector<Vec3>{Vec3(-30, 0, 0)});
}

TEST_F(Contacts, ReturnToTheCourseSearchesTheOffsetsInOrder) {
  struct Case {
    bool anyFloor;
    float floorFromZ;
    int rays;
    float landZ;
  };
  // Floor only from +6 outwards: 0 to +-5 miss, there is no ray at 6, +7 finds it.
  for (const Case c :
       {Case{true, 0, 1, 0}, Case{true, 6, 12, 7}, Case{true, 1, 2, 1}, Case{false, 0, 23, 0}}) {
    FakeCourse course;
    course.anyFloor = c.anyFloor;
    course.floorFromZ = c.floorFromZ;
    IngameCharacterModel m;
    m.SetRaycaster(&course);
    m.CurrentPos = Vec3(-20, -30, 0);
    m.PrevFloorPos = Vec3(-15, 1, 0.5f);
    m.ExceRun();
    Journal j(m);
    m.ReturnLastFloorPoint();
    // With floor from 6 outwards, the offsets 0 and 1 to 5 on both sides use 11 rays, and the 12th
    // at +7 hits. With no floor anywhere the search gives up after 23 rays.
    ASSERT_EQ(course.layerRays.size(), static_cast<size_t>(c.rays));
    const float offsets[] = {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 7};
    for (int i = 0; i < c.rays && i < 12; ++i) {
      // Rays start 1000 above the racer, -30 + 1000 = 970, so a racer that has dropped below the
      // course still finds the floor over it.
      EXPECT_EQ(course.layerRays[i], Vec3(-20, 970, offsets[i]));
    }
    EXPECT_EQ(course.layers, std::vector<int>(c.rays, 10));
    // The racer is set down 15 above the floor: 2 + 15 = 17 for a ray hit. When all rays miss, the
    // last sampled floor point is used instead, x and z included: 1 + 15 = 16.
    const Vec3 land = c.anyFloor ? Vec3(-20, 17, c.landZ) : Vec3(-15, 16, 0.5f);
    // The order matters: physics and collision are off before the move and come back after it, so
    // the jump across the course cannot touch anything on the way.
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"kinematic", "collide off",
                                        "move " + std::to_string(land.x) + "," +
                                            std::to_string(land.y) + "," + std::to_string(land.z),
                                        "anim Wait<Run", "collide on", "dynamic"}));
    EXPECT_EQ(m.ReboundingPower, Vec3(0, -500, 0));
    EXPECT_TRUE(m.fallReturn);
  }
  // Only the player waits for its landing pulse.
  ScriptedRacer npc;
  npc.ReturnLastFloorPoint();
  EXPECT_FALSE(npc.fallReturn);
  // The downward push that starts the drop is given to a computer racer too; only the landing flag
  // differs.
  EXPECT_EQ(npc.ReboundingPower, Vec3(0, -500, 0));
}

}  // namespace

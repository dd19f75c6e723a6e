/*
 * Drives the computer racers through single frames and whole seconds, and checks how they are set
 * up, steered, tuned against the player and stopped. The racers, the player and the save data are
 * shared objects reached through ModelManager, while time and random draws come from GameContext.
 * A test stores the field size, starts the player and then the NPCs, writes a racer's public
 * fields to reach the situation it wants, and steps frames that move the clock before the update.
 * Results are read back from the same fields or from a Journal attached to the racer.
 */
#include "race/ingame_npc_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/random.h"
#include "npc_test_support.h"
#include "race/racer_raycaster.h"
#include "racer_test_support.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;
using npc_test::SetWeights;
using racer_test::Journal;
using racer_test::kFrame;
using racer_test::Near;
using State = IngameModel::State;

// A seed whose behaviour draw (the second draw of Startup, after the charge time) is `r`.
uint32_t SeedForDraw(int r) {
  // Tries seeds upward from 1 and repeats Startup's two draws in the same order, so a change to
  // those draws must be mirrored here. The upper bound is excluded: Range(4, 6) gives 4 or 5, and
  // the second draw runs from 1 to 99. Any other r would never return. The generator is left two
  // draws in, so the caller has to seed it again with the result.
  for (uint32_t seed = 1;; ++seed) {
    GameContext::random().InitState(seed);
    GameContext::random().Range(4, 6);
    if (GameContext::random().Range(1, 100) == r) return seed;
  }
}

class NpcTest : public racer_test::RacerTest {
 protected:
  void SetUp() override {
    RacerTest::SetUp();
    SetWeights(25, 25, 25, 25);
  }
  static IngameNPCModel& Npcs() { return ModelManager::IngameNPCModel(); }
  static IngameNPCModelEntity& Npc(int i) { return Npcs().GetNPCModel(i); }
  static IngameCharacterModel& Player() { return ModelManager::IngamePlayerModel(); }
  // The field size has to be stored before Startup, which uses it to decide who takes part and how
  // they are tuned.
  static void StartRace(int npcNum) {
    ModelManager::UserDataModel().SetNpcNum(npcNum);
    Player().Startup();
    Npcs().Startup();
  }
  // A frame is 1/30 s, so 30 of them make a second. The clock moves first because the update works
  // with the time step of the current frame.
  static void Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      GameContext::clock().BeginFrame(kFrame);
      Npcs().Update();
    }
  }
  // Leaves the fixed-goal phase so the behaviour type steers.
  static void FreeSteering(IngameNPCModelEntity& npc, int type) {
    npc.isFixedTargetGoal = false;
    npc.NPCMoveType = type;
    // A timer at zero makes the next frame choose a target at once instead of waiting out the rest
    // of the three seconds.
    npc.moveLastTime = 0;
  }
};

TEST_F(NpcTest, EntitiesAreNamedByIndexAndOnlyTheFieldTakesPart) {
  for (int i = 0; i < IngameNPCModel::NPC_MODEL_MAX; ++i) {
    EXPECT_EQ(Npc(i).GetCharacterType(), "NPC" + std::to_string(i));
  }
  std::vector<std::string> order;
  Npcs().CallAction([&](IngameNPCModelEntity& e) { order.push_back(e.Name); });
  ASSERT_EQ(order.size(), 20u);
  EXPECT_EQ(order.front(), "NPC0");
  EXPECT_EQ(order.back(), "NPC19");

  // Field sizes outside the range are clamped: 25 puts all 20 entities in the race, -1 puts none
  // in.
  for (int npcNum : {0, 2, 4, 25, -1}) {
    SCOPED_TRACE(npcNum);
    StartRace(npcNum);
    const int racing = std::clamp(npcNum, 0, 20);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(Npc(i).GetActive(), i < racing) << i;
      EXPECT_EQ(Npc(i).GetUnUse(), i >= racing) << i;
    }
  }
}

// Npc(0) exists even when the field is empty, so a journal can be attached to it and has to stay
// empty over ten racing frames.
TEST_F(NpcTest, NoFieldMeansNoFrameSteps) {
  StartRace(0);
  Journal journal(Npc(0));
  SetState(State::Playing);
  Frames(10);
  EXPECT_TRUE(journal.layers.empty());
  EXPECT_TRUE(journal.chargePower.empty());
}

// The weights add up in type order, and the first sum that reaches the draw wins. With 10, 0, 5, 0
// the sums are 10, 10, 15, 15: draw 15 gives type 2, while 16 lies past the total and leaves the
// type alone. A zero weight never wins, because its sum is no higher than the one before it.
TEST_F(NpcTest, BehaviourDrawTable) {
  struct Case {
    std::vector<int> weights;
    int draw;
    int expected;  // -1: the previous type stays
  };
  const Case cases[] = {
      {{25, 25, 25, 25}, 1, 0},  {{25, 25, 25, 25}, 25, 0}, {{25, 25, 25, 25}, 26, 1},
      {{25, 25, 25, 25}, 50, 1}, {{25, 25, 25, 25}, 51, 2}, {{25, 25, 25, 25}, 75, 2},
      {{25, 25, 25, 25}, 76, 3}, {{25, 25, 25, 25}, 99, 3}, {{0, 0, 0, 0}, 1, -1},
      {{0, 0, 0, 0}, 99, -1},    {{10, 0, 5, 0}, 15, 2},    {{10, 0, 5, 0}, 16, -1},
      {{0, 0, 0, 99}, 1, 3},     {{0, 60, 0, 0}, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("draw " + std::to_string(c.draw) + " weights " + std::to_string(c.weights[0]) +
                 "," + std::to_string(c.weights[1]) + "," + std::to_string(c.weights[2]) + "," +
                 std::to_string(c.weights[3]));
    // Each case starts from fresh models, so weights and field size are set again after the reset.
    ModelManager::reset();
    SetWeights(c.weights[0], c.weights[1], c.weights[2], c.weights[3]);
    ModelManager::UserDataModel().SetNpcNum(1);
    IngameNPCModelEntity& npc = Npc(0);
    npc.NPCMoveType = 2;  // last race's type
    // Seeding again rewinds the generator, so that Startup meets the charge time draw first and
    // the wanted behaviour draw second.
    GameContext::random().InitState(SeedForDraw(c.draw));
    npc.Startup();
    EXPECT_EQ(npc.GetNPCMoveType(), c.expected < 0 ? 2 : c.expected);
  }
}

// Twenty seeds with four racers each give 80 charge times, enough for both 4 and 5 to turn up.
// Comparing the floats exactly works because both are whole numbers.
TEST_F(NpcTest, StartupDrawsChargeTimeAndHeadsForTheGoal) {
  std::set<float> chargeTimes;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    GameContext::random().InitState(seed);
    StartRace(4);
    for (int i = 0; i < 4; ++i) {
      const IngameNPCModelEntity& npc = Npc(i);
      chargeTimes.insert(npc.CharageTimeMax);
      EXPECT_TRUE(npc.isFixedTargetGoal);
      EXPECT_FALSE(npc.isTargetGoal);
      EXPECT_EQ(npc.navMeshDir, Vec3(-1, 0, 0));
      EXPECT_EQ(npc.nextTime, 1);
    }
  }
  EXPECT_EQ(chargeTimes, (std::set<float>{4, 5}));
}

// With no rival or one, the base values are scaled by 0.9; with two or four, by 0.8. Run power is
// then 15 * 0.9 = 13.5 or 15 * 0.8 = 12. Npc(0) is tuned even when the field is empty.
TEST_F(NpcTest, BaseTuningByFieldSize) {
  struct Case {
    int npcNum;
    float scale, blowup;
  };
  for (const Case& c :
       {Case{0, 0.9f, 1.1f}, Case{1, 0.9f, 1.1f}, Case{2, 0.8f, 0.9f}, Case{4, 0.8f, 0.9f}}) {
    SCOPED_TRACE(c.npcNum);
    StartRace(c.npcNum);
    const IngameNPCModelEntity& npc = Npc(0);
    EXPECT_FLOAT_EQ(npc.NPC_DEFAULT_RUN_POWER, 15 * c.scale);
    EXPECT_FLOAT_EQ(npc.NPC_DEFAULT_RUNSPEED_MAX, 5 * c.scale);
    EXPECT_FLOAT_EQ(npc.NPC_DEFAULT_SLIDING_POWER, 384 * c.scale);
    EXPECT_FLOAT_EQ(npc.NPC_DEFAULT_SLIDING_SPEED_MAX, 17.55f * c.scale);
    EXPECT_FLOAT_EQ(npc.BlowupScale, c.blowup);
  }
}

TEST_F(NpcTest, RubberBandFactorByGapToThePlayer) {
  struct Case {
    float gap;  // positive: the NPC is behind
    float factor;
  };
  const Case cases[] = {{0, 1},   {10, 1},    {-10, 1}, {10.5f, 0.5f}, {11, 1}, {12, 2},
                        {20, 10}, {-15, 0.5}, {-20, 0}, {-25, -0.5f},  {25, 15}};
  StartRace(2);
  IngameNPCModelEntity& npc = Npc(0);
  Player().CurrentPos = Vec3(50, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    // Only the horizontal distance to the goal counts.
    npc.CurrentPos = Vec3(50 + c.gap, 3, 0);
    Frames(1);
    // The four expected bases are 15, 5, 384 and 17.55 times the 0.8 of a two-rival field, and all
    // four take the same factor.
    EXPECT_NEAR(npc.RUN_POWER, 12 * c.factor, 1e-4f);
    EXPECT_NEAR(npc.RUNSPEED_MAX, 4 * c.factor, 1e-4f);
    EXPECT_NEAR(npc.SLIDING_POWER, 307.2f * c.factor, 1e-3f);
    EXPECT_NEAR(npc.SLIDING_SPEED_MAX, 14.04f * c.factor, 1e-4f);
  }
}

// Floor (named with "floor" in any case) under some of the points the test chooses.
class FloorNearPlayer : public RacerRaycaster {
 public:
  // Origins in the order they were cast, which shows both the search order and where the search
  // stopped.
  std::vector<Vec3> rays;
  std::vector<Vec3> floorAt;  // ray origins (x, z) that find floor

  std::vector<RacerRayHit> RaycastAll(const Vec3& origin, const Vec3& direction) override {
    EXPECT_EQ(direction, Vec3(0, -1, 0));
    rays.push_back(origin);
    // The obstacle is reported first and lies above the floor, at y 2 for a ray from y 11, so a
    // search that took the first hit without looking at its name would land on it.
    std::vector<RacerRayHit> hits = {{"Obstacle", origin - Vec3(0, 9, 0)}};
    for (const Vec3& f : floorAt) {
      // Exact comparison is enough: the test builds both points from the same player position and
      // offset, and the ray's extra height changes only y.
      if (f.x == origin.x && f.z == origin.z) {
        // Of the two floors the first one listed counts: landing at y 0.6 is this 0.5 plus 0.1,
        // not the -3 of the second.
        hits.push_back({"Course/FLOOR_B", Vec3(origin.x, 0.5f, origin.z)});
        hits.push_back({"floor2", Vec3(origin.x, -3, origin.z)});
      }
    }
    return hits;
  }
  std::optional<RacerRayHit> RaycastLayer(const Vec3&, const Vec3&, int) override {
    return std::nullopt;
  }
};

// The offsets stand in search order, and the search ends at the first one with floor. Floor at 1
// and 4 costs two rays and lands at 1; floor only at 8 costs all nine; no floor means nine rays
// and no jump. The gap must be more than 20: exactly 20 casts nothing, 20.5 does.
TEST_F(NpcTest, CatchUpJumpLandsOnTheFirstFloorNextToThePlayer) {
  const std::vector<Vec3> offsets = {{5, 0, -2}, {5, 0, 0},  {5, 0, 2},  {0, 0, 5}, {2, 0, 5},
                                     {4, 0, 5},  {0, 0, -5}, {2, 0, -5}, {4, 0, -5}};
  const Vec3 player(100, 1, 0);
  struct Case {
    float gap;
    std::vector<int> floorOffsets;  // which offsets have floor
    int rays;                       // rays cast
    int landing;                    // offset landed next to, -1 for none
  };
  const Case cases[] = {
      {25, {1, 4}, 2, 1}, {25, {8}, 9, 8}, {25, {}, 9, -1}, {20, {0}, 0, -1}, {20.5f, {0}, 1, 0},
  };
  StartRace(2);
  IngameNPCModelEntity& npc = Npc(1);
  Player().CurrentPos = player;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    FloorNearPlayer course;
    for (int i : c.floorOffsets) course.floorAt.push_back(player + offsets[i]);
    npc.SetRaycaster(&course);
    npc.CurrentPos = player + Vec3(c.gap, 0, 0);
    Journal journal(npc);
    Frames(1);
    ASSERT_EQ(static_cast<int>(course.rays.size()), c.rays);
    for (int i = 0; i < c.rays; ++i)
      EXPECT_EQ(course.rays[i], player + offsets[i] + Vec3(0, 10, 0));
    // Only the first six entries belong to the jump; whatever the rest of the frame logs is
    // ignored. The minimum keeps the range valid when fewer were logged.
    std::vector<std::string> jump(
        journal.lines.begin(), journal.lines.begin() + std::min<size_t>(6, journal.lines.size()));
    if (c.landing < 0) {
      EXPECT_FALSE(journal.Has("reset path"));
    } else {
      const Vec3 p = player + offsets[c.landing];
      const std::string move =
          "move " + std::to_string(p.x) + "," + std::to_string(0.6f) + "," + std::to_string(p.z);
      // Physics and collision are off before the racer is moved and come back only afterwards. The
      // path is reset last, so it starts from the new place.
      EXPECT_EQ(jump, (std::vector<std::string>{"kinematic", "collide off", move, "collide on",
                                                "dynamic", "reset path"}));
    }
    // The racer outlives this loop pass but the course does not, so the pointer is cleared before
    // it dangles.
    npc.SetRaycaster(nullptr);
  }
}

TEST_F(NpcTest, FixedGoalPhaseLastsFiveSecondsAfterTheCountdown) {
  StartRace(1);
  IngameNPCModelEntity& npc = Npc(0);
  npc.GoalPos = Vec3(-200, 0, 0);
  npc.NPCMoveType = 1;  // would chase the player
  Player().CurrentPos = Vec3(7, 0, 7);
  // Differs from the -X direction set by Startup, so the check on moveDir proves that the racer
  // follows the path's current direction.
  npc.navMeshDir = Vec3(0, 0, -1);
  Frames(1);
  EXPECT_EQ(npc.MoveTargetPos, npc.GoalPos);
  EXPECT_EQ(npc.moveDir, Vec3(0, 0, -1));

  npc.StartTimerFixedGoalMove();
  // 148 frames are 4.93 s, just short of the limit, and the next 4 bring it to 5.07 s. The margin
  // on both sides absorbs rounding in the summed frame times.
  Frames(148);
  EXPECT_TRUE(npc.isFixedTargetGoal);
  Frames(4);
  EXPECT_FALSE(npc.isFixedTargetGoal);
  EXPECT_EQ(npc.MoveTargetPos, Vec3(7, 0, 7));
  // A new race drops the pending timer.
  npc.StartTimerFixedGoalMove();
  npc.Startup();
  npc.isFixedTargetGoal = false;
  Frames(200);
  EXPECT_FALSE(npc.isFixedTargetGoal);
}

// Both arguments must have length 1. Rounding can push their dot product slightly past 1, where
// acos gives NaN, hence the clamp.
float AngleBetween(const Vec3& a, const Vec3& b) {
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

TEST_F(NpcTest, WandererKeepsItsBentDirectionForThreeSecondsOfRunning) {
  StartRace(1);
  IngameNPCModelEntity& npc = Npc(0);
  npc.GoalPos = Vec3(-300, 0, 1);
  FreeSteering(npc, 0);
  std::set<float> angles;
  for (int race = 0; race < 30; ++race) {
    npc.navMeshDir = Vec3(-1, 0, 0);
    // Clearing the timer forces a new bend on each pass; otherwise one bend would last for 90
    // frames.
    npc.moveLastTime = 0;
    Frames(1);
    EXPECT_EQ(npc.MoveTargetPos, npc.GoalPos);
    EXPECT_NEAR(glm::length(npc.moveDir), 1, 1e-5f);
    EXPECT_EQ(npc.moveDir.y, 0);
    EXPECT_LE(AngleBetween(npc.moveDir, npc.navMeshDir), 45.001f);
    angles.insert(std::round(AngleBetween(npc.moveDir, npc.navMeshDir)));
  }
  EXPECT_GT(angles.size(), 10u);  // a spread, not one fixed bend

  const Vec3 bent = npc.moveDir;
  npc.navMeshDir = Vec3(0, 0, 1);  // the path turns
  Frames(60);
  // Only running frames count towards the three seconds. The 60 before the slide and the 29 after
  // it make 89, so the bend still holds; two more pass 90 and a new one is drawn around the turned
  // path.
  npc.SlidingTime = 100;  // the clock stands still while sliding
  Frames(90);
  EXPECT_EQ(npc.moveDir, bent);
  npc.SlidingTime = 0;
  Frames(29);
  EXPECT_EQ(npc.moveDir, bent);
  Frames(2);
  EXPECT_NE(npc.moveDir, bent);
  EXPECT_LE(AngleBetween(npc.moveDir, Vec3(0, 0, 1)), 45.001f);
}

TEST_F(NpcTest, PlayerChaserAimsAtWhereThePlayerWasAndFollowsThePath) {
  StartRace(1);
  IngameNPCModelEntity& npc = Npc(0);
  FreeSteering(npc, 1);
  Player().CurrentPos = Vec3(-10, 0, 2);
  Frames(1);
  EXPECT_EQ(npc.MoveTargetPos, Vec3(-10, 0, 2));
  Player().CurrentPos = Vec3(-20, 0, 2);
  npc.navMeshDir = Vec3(0, 0, 1);
  // The first frame took the snapshot. 80 frames later, at 2.67 s, it still stands; 15 more make
  // 3.17 s, and the target is taken again.
  Frames(80);
  EXPECT_EQ(npc.MoveTargetPos, Vec3(-10, 0, 2));  // a snapshot until the next re-targeting
  EXPECT_EQ(npc.moveDir, Vec3(0, 0, 1));          // the path, every frame
  Frames(15);
  EXPECT_EQ(npc.MoveTargetPos, Vec3(-20, 0, 2));
}

TEST_F(NpcTest, RandomChaserPicksAmongThePlayerAndTheOtherRacers) {
  StartRace(3);
  Player().CurrentPos = Vec3(1, 0, 0);
  // Entities outside the field of three get positions too, so a pick from beyond the field would
  // show up by name. Distinct positions tie each target position to one racer.
  for (int i = 0; i < 20; ++i) Npc(i).CurrentPos = Vec3(10 + i, 0, 0);
  IngameNPCModelEntity& npc = Npc(1);
  FreeSteering(npc, 2);
  std::set<std::string> picked;
  for (int i = 0; i < 60; ++i) {
    // Forces a new pick every frame; sixty picks give each of the three candidates ample chance to
    // appear.
    npc.moveLastTime = 0;
    npc.navMeshDir = Vec3(0, 0, i % 2 ? 1 : -1);
    Frames(1);
    ASSERT_NE(npc.targetModel, nullptr);
    picked.insert(npc.targetModel->GetCharacterType());
    EXPECT_EQ(npc.MoveTargetPos, npc.targetModel->CurrentPos);
    EXPECT_EQ(npc.moveDir, npc.navMeshDir);
  }
  EXPECT_EQ(picked, (std::set<std::string>{"Player", "NPC0", "NPC2"}));
}

// Setting the behaviour by hand (no caller in the race yet) steers from the next frame: the
// chasers take their target at once, and the re-targeting timer starts over.
TEST_F(NpcTest, SettingTheMoveTypeRetargetsAtOnce) {
  StartRace(3);
  Player().CurrentPos = Vec3(1, 0, 0);
  for (int i = 0; i < 20; ++i) Npc(i).CurrentPos = Vec3(10 + i, 0, 0);
  IngameNPCModelEntity& npc = Npc(1);
  FreeSteering(npc, IngameNPCModelEntity::MOVE_TYPE_WANDERER);
  // A timer still running shows that the setter itself clears it, so the next frame does not wait
  // two seconds.
  npc.moveLastTime = 2;
  npc.SetNPCMoveType(IngameNPCModelEntity::MOVE_TYPE_PLAYER_CHASER);
  EXPECT_EQ(npc.GetNPCMoveType(), IngameNPCModelEntity::MOVE_TYPE_PLAYER_CHASER);
  EXPECT_EQ(npc.targetModel, &Player());
  EXPECT_EQ(npc.moveLastTime, 0);
  Frames(1);
  EXPECT_EQ(npc.MoveTargetPos, Vec3(1, 0, 0));

  npc.SetNPCMoveType(IngameNPCModelEntity::MOVE_TYPE_RANDOM_CHASER);
  ASSERT_NE(npc.targetModel, nullptr);
  EXPECT_NE(npc.targetModel, &npc) << "never itself";
}

// The player has to be more than 5 further from the goal than the NPC. At (12, 10, 0) the player
// is 15.6 away in 3D and the NPC leads on, though the horizontal distance alone is only 12.
// Otherwise the NPC goes for the player.
TEST_F(NpcTest, LeaderHeadsForTheGoalOnlyWhileWellAhead) {
  struct Case {
    Vec3 player;
    bool toGoal;
  };
  // Goal at the origin, NPC 10 from it: the player must be more than 15 away, in 3D.
  const Case cases[] = {
      {{15.5f, 0, 0}, true}, {{15, 0, 0}, false}, {{12, 10, 0}, true}, {{-3, 0, 0}, false}};
  StartRace(1);
  IngameNPCModelEntity& npc = Npc(0);
  FreeSteering(npc, 3);
  npc.GoalPos = Vec3(0, 0, 0);
  npc.CurrentPos = Vec3(10, 0, 0);
  Player().GoalPos = Vec3(0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player.x);
    Player().CurrentPos = c.player;
    // A different direction for each case keeps a moveDir left over from the previous frame from
    // passing.
    npc.navMeshDir = Vec3(-c.player.x, 0, 1);
    Frames(1);
    EXPECT_EQ(npc.isTargetGoal, c.toGoal);
    EXPECT_EQ(npc.MoveTargetPos, c.toGoal ? npc.GoalPos : c.player);
    EXPECT_EQ(npc.moveDir, npc.navMeshDir);
    // The target switches between consecutive frames while the timer reads 3 each time, so this
    // type decides anew without waiting for the timer to run out.
    EXPECT_EQ(npc.moveLastTime, 3);
  }
}

TEST_F(NpcTest, UnknownTypeSteersNothing) {
  StartRace(1);
  IngameNPCModelEntity& npc = Npc(0);
  // With the timer at zero a known type would re-target here; type 7 leaves both the direction and
  // the target as they were.
  FreeSteering(npc, 7);
  npc.moveDir = Vec3(0, 0, 1);
  npc.MoveTargetPos = Vec3(3, 3, 3);
  Frames(5);
  EXPECT_EQ(npc.moveDir, Vec3(0, 0, 1));
  EXPECT_EQ(npc.MoveTargetPos, Vec3(3, 3, 3));
}

TEST_F(NpcTest, FinishedNpcKeepsMovingOneSecondThenFreezes) {
  StartRace(2);
  SetState(State::Playing);
  IngameNPCModelEntity& npc = Npc(0);
  Journal journal(npc);
  npc.ExecGoal(1);
  // Drops whatever ExecGoal logged itself, so the counts below cover only the frames that follow.
  journal.Clear();
  // 29 frames are 0.97 s and two more pass the full second. The layer entries come one per frame
  // step, so their number tells whether the step still runs.
  Frames(29);
  EXPECT_FALSE(journal.Has("kinematic"));
  EXPECT_EQ(journal.layers.size(), 29u);  // the frame step still runs
  Frames(2);
  EXPECT_TRUE(journal.Has("collide off"));
  EXPECT_TRUE(journal.Has("kinematic"));
  EXPECT_FALSE(npc.isActiveCollide);
  EXPECT_TRUE(npc.isKinematic);
  const size_t layers = journal.layers.size();
  Frames(10);
  EXPECT_EQ(journal.layers.size(), layers);  // frozen: no frame step any more
}

TEST_F(NpcTest, EveryNpcIsHiddenWhenTheRaceReachesTheGoal) {
  StartRace(3);
  SetState(State::Playing);
  Frames(3);
  SetState(State::Goal);
  Frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Npc(i).GetActive());
}

TEST_F(NpcTest, ChargesOnItsOwnTimerThenSlidesAlongItsSteering) {
  StartRace(1);
  SetState(State::Playing);
  IngameNPCModelEntity& npc = Npc(0);
  Journal journal(npc);
  // The drawn charge time is 4 or 5 s, which gives 120 or 150 frames.
  const int chargeFrames = static_cast<int>(npc.CharageTimeMax * 30);
  npc.navMeshDir = Vec3(0, 0, 1);
  Frames(1);
  EXPECT_EQ(npc._AnimationTrigger, "Run");
  // Compared with the current RUN_POWER, not a constant, because the gap to the player rescales it
  // while the race runs.
  EXPECT_TRUE(Near(npc.Accel, Vec3(0, 0, npc.RUN_POWER)));
  Frames(chargeFrames + 1);
  EXPECT_EQ(npc._AnimationTrigger, "Sliding_Loop");
  EXPECT_TRUE(npc.IsSliding());
  EXPECT_GT(npc.SlidingInputWaitTime, 0);
  EXPECT_FALSE(npc.IsPowerCharaging());  // the input lock holds the next charge back
}

}  // namespace

// Whole races on the test course with the real physics and navigation: the player's runner
// steered by a scripted finger on the touch panel, two computer racers, coins, an accelerator
// board, walls, a block, a pit over the fall volume and the goal line.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "presentation/player_component.h"
#include "race/ingame_character_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model_entity.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "support/race_harness.h"

namespace {

using engine::Vec3;
using race_harness::RaceHarness;
using race_harness::RacerRig;

constexpr int kMaxFrames = 30 * 60;  // a minute of race
// Above the pit on the left of the lane (x -44..-50, z 2..6), which has the fall volume below.
const Vec3 kOverThePit(-47, 0.3f, 4);
constexpr int kPushedNpc = 1;

// What one race showed.
struct RaceRecord {
  std::vector<RaceHarness::Finish> finishes;
  int playerCoins = 0;
  std::set<std::string> coinsTouched;  // coin objects the player's colliders entered
  int npcCoins = 0;
  bool playerCrossed = false;
  int playerFinishFrame = -1;
  // The pushed racer: where it was put back, and whether it then stood on the floor again.
  std::optional<Vec3> returnedTo;
  std::optional<Vec3> landedAt;
  std::vector<Vec3> endPositions;
};

bool OverThePit(const Vec3& p) {
  return p.x < -44 && p.x > -50 && p.z > 2 && p.z < 6;
}

bool EnteredFall(const RacerRig& rig) {
  return std::find(rig.triggers.begin(), rig.triggers.end(), "FallCollider") != rig.triggers.end();
}

RaceRecord RunRace(uint32_t seed) {
  RaceHarness race({seed, 2});
  race_harness::ScriptedFinger finger;  // hold 1.2 s dragging up, lift for 2 s, again
  race.SetupRace();
  RacerRig& pushed = race.rig(race.npc(kPushedNpc));
  RaceRecord record;
  bool pushedIn = false;
  int groundedFrames = 0;
  while (race.frame() < kMaxFrames &&
         ModelManager::IngameModel().IngameState() != IngameModel::State::Goal) {
    const Vec3 at = pushed.root->transform().position();
    // Knocked into the pit as it comes by.
    if (!pushedIn && at.x < -30) {
      pushed.body->SetTransformPos(kOverThePit);
      pushedIn = true;
    }
    const bool fellBefore = EnteredFall(pushed);
    race.Frame(&finger);
    const Vec3 now = pushed.root->transform().position();
    if (!fellBefore && EnteredFall(pushed)) record.returnedTo = now;
    // Landed: on the ground for a third of a second.
    groundedFrames = pushed.model->onTheFly ? 0 : groundedFrames + 1;
    if (record.returnedTo && !record.landedAt && groundedFrames == 10) record.landedAt = now;
  }
  record.finishes = race.finishes();
  record.playerCoins = race.player().GetCoinNum();
  for (const std::string& name : race.rig(race.player()).triggers) {
    if (name.rfind("CoinPrefab", 0) == 0) record.coinsTouched.insert(name);
  }
  for (int i = 0; i < 2; ++i) record.npcCoins += race.npc(i).GetCoinNum();
  const auto& playerTriggers = race.rig(race.player()).triggers;
  record.playerCrossed = std::find(playerTriggers.begin(), playerTriggers.end(), "GoalCollider") !=
                         playerTriggers.end();
  for (const RaceHarness::Finish& f : record.finishes) {
    if (f.racer == "Player") record.playerFinishFrame = f.frame;
  }
  for (const RacerRig& rig : race.racers()) {
    record.endPositions.push_back(rig.root->transform().position());
  }
  return record;
}

TEST(RaceScenario, ThreeRacersRunToTheGoalWithCoinsAndAFallBackOntoTheCourse) {
  const RaceRecord race = RunRace(7);

  // Everyone is in the goal order with its own place, the player's entry ending the race.
  ASSERT_EQ(race.finishes.size(), 3u);
  std::set<std::string> names;
  for (size_t i = 0; i < race.finishes.size(); ++i) {
    EXPECT_EQ(race.finishes[i].place, static_cast<int>(i));
    names.insert(race.finishes[i].racer);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Player", "NPC0", "NPC1"}));
  // The player crossed the line itself; whoever was still running was placed at that moment.
  EXPECT_TRUE(race.playerCrossed);
  EXPECT_EQ(race.finishes.back().frame, race.playerFinishFrame);

  // The player collected coins along its lane, each once; computer racers collect none.
  EXPECT_GE(race.playerCoins, 3);
  EXPECT_EQ(race.playerCoins, static_cast<int>(race.coinsTouched.size()));
  EXPECT_EQ(race.npcCoins, 0);

  // The racer knocked into the pit came back 15 above floor next to it and landed there.
  ASSERT_TRUE(race.returnedTo);
  EXPECT_NEAR(race.returnedTo->x, kOverThePit.x, 5);
  EXPECT_NEAR(race.returnedTo->y, 15, 0.25f);
  EXPECT_FALSE(OverThePit(*race.returnedTo));
  ASSERT_TRUE(race.landedAt);
  EXPECT_NEAR(race.landedAt->y, 0, 0.05f);
  EXPECT_FALSE(OverThePit(*race.landedAt));
}

TEST(RaceScenario, TheSameSeedRunsTheSameRace) {
  const RaceRecord first = RunRace(11);
  const RaceRecord second = RunRace(11);
  ASSERT_EQ(first.finishes.size(), second.finishes.size());
  for (size_t i = 0; i < first.finishes.size(); ++i) {
    EXPECT_EQ(first.finishes[i].racer, second.finishes[i].racer);
    EXPECT_EQ(first.finishes[i].place, second.finishes[i].place);
    EXPECT_EQ(first.finishes[i].frame, second.finishes[i].frame);
  }
  EXPECT_EQ(first.playerCoins, second.playerCoins);
  EXPECT_EQ(first.endPositions, second.endPositions);
}

// Released by the countdown, every rival runs straight for the goal for its first 5 s, then
// takes up its own way of racing.
TEST(RaceScenario, RivalsHeadForTheGoalForTheirFirstFiveSeconds) {
  RaceHarness race({3, 2});
  race.SetupRace();
  while (!race.started() && race.frame() < 2 * RaceHarness::kCountdownFrames) race.Frame();
  ASSERT_TRUE(race.started());
  const auto forGoal = [&](int i) {
    const IngameNPCModelEntity& npc = race.npc(i);
    return npc.isFixedTargetGoal && npc.MoveTargetPos.x == npc.GoalPos.x &&
           npc.MoveTargetPos.z == npc.GoalPos.z;
  };
  for (int frame = 0; frame < 30 * 4 + 15; ++frame) race.Frame();  // 4.5 s
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(forGoal(i)) << "rival " << i << " at 4.5 s";
  for (int frame = 0; frame < 30; ++frame) race.Frame();  // 5.5 s
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(race.npc(i).isFixedTargetGoal) << "rival " << i << " at 5.5 s";
}

}  // namespace

// Trigger volumes on the test course with the test racer: a racer carries a solid capsule and a
// trigger sphere for sensing other racers, yet every course volume must reach its trigger
// callback once, while a sliding racer's sphere still knocks a running one away.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "audio/se_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"
#include "presentation/player_component.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model_entity.h"
#include "support/race_harness.h"

namespace {

using engine::Vec3;
using race_harness::RaceHarness;
using race_harness::RacerRig;

// In the pit on the left of the lane, just inside the top of the fall volume below it: all of the
// racer's colliders meet the volume in the same physics step. (A racer falling in from above
// meets it feet first and is back on the course before its sphere gets there.)
const Vec3 kInThePit(-47, -4.5f, 4);

int CountOf(const RacerRig& rig, const std::string& name) {
  return static_cast<int>(std::count(rig.triggers.begin(), rig.triggers.end(), name));
}

int SeCount(const engine::TraceCapture& trace, SeModel::SENumber id) {
  const auto events = trace.OfType("se");
  return static_cast<int>(std::count_if(events.begin(), events.end(), [id](const auto& e) {
    return e["id"] == static_cast<int>(id);
  }));
}

void RunUntilStarted(RaceHarness& race, race_harness::ScriptedFinger& finger) {
  while (!race.started() && race.frame() < 2 * RaceHarness::kCountdownFrames) race.Frame(&finger);
}

TEST(RaceTriggerScenario, ACoinRingsOnceAndAFallReturnsTheRacerOnce) {
  RaceHarness race({3, 2});
  race_harness::ScriptedFinger finger;
  race.SetupRace();
  IngameCharacterModel& player = race.player();
  RacerRig& rig = race.rig(player);
  int returns = 0;
  auto fixedMove = player.DelegateFixedMove;
  player.DelegateFixedMove = [&](const Vec3& p) {
    ++returns;
    fixedMove(p);
  };
  engine::TraceCapture trace;
  RunUntilStarted(race, finger);

  // Through the first coins in the player's lane (x -6, -10, -14).
  while (rig.root->transform().position().x > -16 && race.frame() < 30 * 20) race.Frame(&finger);
  std::set<std::string> coins;
  for (const std::string& name : rig.triggers) {
    if (name.rfind("CoinPrefab", 0) == 0) coins.insert(name);
  }
  ASSERT_FALSE(coins.empty());
  for (const std::string& coin : coins) EXPECT_EQ(CountOf(rig, coin), 1) << coin;
  EXPECT_EQ(SeCount(trace, SeModel::SENumber::GET_COIN), static_cast<int>(coins.size()));
  EXPECT_EQ(player.GetCoinNum(), static_cast<int>(coins.size()));

  // Into the pit: one return to the course, with one falling pulse at that frame.
  rig.body->SetTransformPos(kInThePit);
  int pulsesAtReturn = -1;
  for (int i = 0; i < 10 && returns == 0; ++i) {
    const size_t pulsesBefore = trace.OfType("vibrate").size();
    race.Frame(&finger);
    if (returns > 0) {
      pulsesAtReturn = static_cast<int>(trace.OfType("vibrate").size() - pulsesBefore);
    }
  }
  for (int i = 0; i < 30; ++i) race.Frame(&finger);
  EXPECT_EQ(CountOf(rig, "FallCollider"), 1);
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(pulsesAtReturn, 1);
}

TEST(RaceTriggerScenario, ASlidingRacersSphereStillKnocksARunningRacerAway) {
  RaceHarness race({5, 2});
  race_harness::ScriptedFinger finger;
  race.SetupRace();
  RunUntilStarted(race, finger);
  for (int i = 0; i < 30; ++i) race.Frame(&finger);

  IngameCharacterModel& slider = race.player();
  IngameCharacterModel& victim = race.npc(0);
  RacerRig& sliderRig = race.rig(slider);
  RacerRig& victimRig = race.rig(victim);
  // Just behind the victim (forward is -X): the capsules (0.4 each) are apart, the slider's
  // sphere (0.6) reaches the victim's capsule.
  const Vec3 at(-8, 0, 0);
  victimRig.body->SetTransformPos(at);
  sliderRig.body->SetTransformPos(at + Vec3(0.9f, 0, 0));
  slider.ExecSliding();
  engine::TraceCapture trace;
  for (int i = 0; i < 3; ++i) race.Frame();

  EXPECT_EQ(CountOf(sliderRig, "Player"), 1);      // the victim's capsule, in the slider's sphere
  EXPECT_EQ(CountOf(victimRig, "GameObject"), 1);  // the slider's sphere, heard by the victim
  EXPECT_GE(SeCount(trace, SeModel::SENumber::HIT_CHARACTER), 1);
  EXPECT_TRUE(victim.IsSlip());
}

TEST(RaceTriggerScenario, ThePlayerHearsTheBoardItRidesOntoAndTheChargeGaugeFilling) {
  RaceHarness race({3, 2});
  race_harness::ScriptedFinger finger;  // holds 1.2 s: the gauge fills (1 s) each press
  race.SetupRace();
  RacerRig& rig = race.rig(race.player());
  RunUntilStarted(race, finger);
  engine::TraceCapture trace;
  // Over the board at x -24..-28, and on to x -34.
  while (rig.root->transform().position().x > -34 && race.frame() < 30 * 20) race.Frame(&finger);
  ASSERT_LE(rig.root->transform().position().x, -34);
  EXPECT_EQ(SeCount(trace, SeModel::SENumber::ACCEL_BOARD), 1);
  EXPECT_GE(SeCount(trace, SeModel::SENumber::CHARGE_FULL), 1);
  EXPECT_EQ(SeCount(trace, SeModel::SENumber::JUMP), 0);  // the test course has no jump base
}

TEST(RaceTriggerScenario, ARacerPutBackBesideAHoleDropsStraightOntoTheFloorItWasGiven) {
  // A finger pushing right, towards the pit, that lets a full charge go during the drop: a
  // racer that slid (or ran) in the air would be carried back over the pit and fall again
  // without ever landing.
  constexpr int kHold = 46, kRest = 2;
  RaceHarness race({3, 2});
  race_harness::ScriptedFinger finger(kHold, kRest, {1, 0});
  int fingerFrames = 0;
  auto frame = [&] {
    race.Frame(&finger);
    ++fingerFrames;
  };
  race.SetupRace();
  IngameCharacterModel& player = race.player();
  RacerRig& rig = race.rig(player);
  std::vector<Vec3> returns;
  auto fixedMove = player.DelegateFixedMove;
  player.DelegateFixedMove = [&](const Vec3& p) {
    returns.push_back(p);
    fixedMove(p);
  };
  while (!race.started() && race.frame() < 2 * RaceHarness::kCountdownFrames) frame();
  // Into the pit with the charge full and the lift a few frames away.
  while (fingerFrames < 60 || fingerFrames % (kHold + kRest) != kHold - 6) frame();
  ASSERT_GE(player.CharageTime, player.CharageTimeMax);
  rig.body->SetTransformPos(kInThePit);
  player.CurrentPos = kInThePit;  // the return looks across from where the racer fell in
  for (int i = 0; i < 4 && returns.empty(); ++i) frame();
  ASSERT_EQ(returns.size(), 1u);
  EXPECT_TRUE(player.DroppingBack());
  bool slid = false;
  for (int i = 0; i < 90 && player.DroppingBack(); ++i) {
    frame();
    slid = slid || player.SlidingTime > 0;
  }
  EXPECT_TRUE(slid) << "the charge was let go in the drop";
  EXPECT_FALSE(player.DroppingBack()) << "never landed";
  EXPECT_EQ(returns.size(), 1u) << "fell again in the drop";
  const Vec3 landed = rig.root->transform().position();
  EXPECT_NEAR(landed.x, returns[0].x, 0.1f);
  EXPECT_NEAR(landed.z, returns[0].z, 0.1f);
  EXPECT_NEAR(landed.y, returns[0].y - 15, 0.3f);
  // On the floor again, the racer goes the way its finger pushes.
  for (int i = 0; i < 15; ++i) frame();
  EXPECT_GT(rig.root->transform().position().z, landed.z + 0.2f);
}

}  // namespace

/*
 * Checks what a stage does when a racer touches one of its volumes, and which callbacks survive
 * ClearDelegate. The touched object's name decides the effect, and the racer decides whether it
 * applies: coins count for the player alone, falls for computer racers too. Counts are kept on the
 * racer, while callbacks, traces and the Journal show what the stage passed on.
 */
#include "race/ingame_stage_model.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/se_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "race/racer_test_support.h"

namespace {

using racer_test::Journal;
using racer_test::RacerTest;
using racer_test::ScriptedRacer;

class StageModelTest : public RacerTest {
 protected:
  engine::World world;
  IngameStageModel stage;
  IngameCharacterModel player;
};

// A name counts when it contains "coin" in any case, so Coin_03 and BIGCOIN add one each and the
// wall adds nothing. The repeated Coin_03 still reaches the callback, which is why three pickups
// leave a count of 2.
TEST_F(StageModelTest, OnlyThePlayerCollectsEachCoinOnce) {
  engine::SceneObject* coin = world.CreateObject("Coin_03");
  engine::SceneObject* bigCoin = world.CreateObject("BIGCOIN");
  engine::SceneObject* wall = world.CreateObject("Wall");
  ScriptedRacer npc;
  std::vector<std::string> pickups;
  ModelManager::SeModel().addParam({static_cast<int32_t>(SeModel::SENumber::GET_COIN), "coin"});
  // Records only while it exists, so it has to be created before the first pickup.
  engine::TraceCapture trace;
  stage.DelegateGetCoin = [&](const engine::SceneObject& o) { pickups.push_back(o.name()); };

  stage.CheckCoinCollider(player, *coin);
  stage.CheckCoinCollider(player, *coin);  // shown again, not counted again
  stage.CheckCoinCollider(player, *bigCoin);
  stage.CheckCoinCollider(player, *wall);
  stage.CheckCoinCollider(npc, *coin);
  EXPECT_EQ(pickups, (std::vector<std::string>{"Coin_03", "Coin_03", "BIGCOIN"}));
  EXPECT_EQ(player.GetCoinNum(), 2);
  EXPECT_EQ(npc.GetCoinNum(), 0);
  // Every pickup shown also sounds and pulses, the repeated one included.
  EXPECT_EQ(trace.OfType("se").size(), 3u);
  EXPECT_EQ(trace.OfType("vibrate").size(), 3u);

  // Without a course view the coin still counts.
  stage.ClearDelegate();
  stage.CheckCoinCollider(player, *world.CreateObject("coin"));
  EXPECT_EQ(player.GetCoinNum(), 3);
}

TEST_F(StageModelTest, FallVolumesPutAnyRacerBack) {
  ScriptedRacer npc;
  Journal journal(npc);
  npc.PrevFloorPos = {3, 1, 0};
  stage.CheckFallCollider(npc, *world.CreateObject("Floor"));
  EXPECT_TRUE(journal.lines.empty());
  stage.CheckFallCollider(npc, *world.CreateObject("DeadFallArea"));
  // The racer returns above its last floor position: x and z stay, and y goes from 1 to 16.
  EXPECT_TRUE(journal.Has("move 3.000000,16.000000,0.000000"));
}

TEST_F(StageModelTest, ClearDelegateKeepsTheShowHideCallback) {
  int startups = 0;
  std::vector<bool> shown;
  stage.DelegateStartup = [&] { ++startups; };
  stage.DelegateSetActive = [&](bool on) { shown.push_back(on); };
  stage.Startup();
  stage.SetActive(false);
  stage.ClearDelegate();
  stage.Startup();
  stage.SetActive(true);
  // The second Startup finds its callback gone, while the later SetActive still reports.
  EXPECT_EQ(startups, 1);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace

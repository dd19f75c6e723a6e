// What the in-game controller does with the goal order and the coin counter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ingame_controller.h"
#include "data/stage_info_model.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "race/ingame_character_model.h"
#include "race/ingame_disp_coin_model.h"
#include "race/ingame_goal_model.h"
#include "race/ingame_npc_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"
#include "util/game_context.h"

namespace {

using State = IngameModel::State;

// The clock is shared through GameContext, so it is reset on both sides of a test; otherwise the
// frames of one test would count into the next. Tear-down undoes set-up in reverse, with the save
// fixture last.
class IngameControllerRace : public MemorySaveTest {
 protected:
  void SetUp() override {
    MemorySaveTest::SetUp();
    GameContext::clock().Reset();
  }
  void TearDown() override {
    GameContext::clock().Reset();
    MemorySaveTest::TearDown();
  }
  // The clock steps first so that the controller's update runs with this frame's time. The trace
  // test below steps the clock by itself instead.
  void Frame() {
    GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
    controller.update();
  }
  // Must stay above the controller, which takes a reference to it on construction and is destroyed
  // before it.
  engine::World world;
  IngameController controller{world};
};

TEST_F(IngameControllerRace, ThePlayerCrossingTheLineEndsTheRace) {
  controller.createView();
  // With no computer racers, the player's own crossing is enough to settle the race.
  ModelManager::UserDataModel().SetNpcNum(0);
  IngameModel& ingame = ModelManager::IngameModel();
  for (State s : {State::Loading, State::Start, State::Playing}) ingame.SetIngameState(s);
  ModelManager::IngameGoalModel().CheckGoalIn(ModelManager::IngamePlayerModel(),
                                              *world.CreateObject("GoalCollider"));
  EXPECT_EQ(ingame.IngameState(), State::Goal);
  // The goal index counts from 0, while the `place` in the trace counts from 1.
  EXPECT_EQ(ModelManager::IngamePlayerModel().GetGoalIndex(), 0);
  controller.deleteView();
}

TEST_F(IngameControllerRace, CoinCounterFollowsTheSavedTotalEveryFrame) {
  controller.createView();
  std::vector<int64_t> shown;
  // Set after createView, and it holds `shown` by reference, so the model must not call it once
  // the test body has returned.
  ModelManager::IngameDispCoinModel().DelegateUpdateDispCoin = [&](int64_t v) {
    shown.push_back(v);
  };
  ModelManager::UserDataModel().SetCoin(90);
  Frame();
  EXPECT_EQ(shown, (std::vector<int64_t>{0, 6}));  // count starts, then one frame of it
  // At 6 a frame, 90 takes 15 frames. One has run already, so these 15 leave one to spare.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(shown.back(), 90);
  const size_t sent = shown.size();
  Frame();  // the same total restarts nothing, but the value is still sent
  EXPECT_EQ(shown.size(), sent + 1);
  EXPECT_EQ(shown.back(), 90);
  controller.deleteView();
}

// How a race ends, and the `race` event it leaves in the trace.
struct RaceEnd {
  // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  int stage;
  bool bonus;  // a timed stage, raced alone
  int npcNum;
  // Indexed by computer racer. When empty, the racers' positions are left as they are.
  std::vector<float> gaps;     // each computer racer's distance to the line as the player ends
  std::vector<int> npcsAhead;  // computer racers crossing before the player, in order
  bool playerCrosses;          // else the bonus timer puts the player in
  int place;                   // the player's, 1-based
  std::vector<int> npcPlaces;  // per computer racer, 1-based
};

class IngameControllerRaceTrace : public IngameControllerRace,
                                  public ::testing::WithParamInterface<RaceEnd> {};

TEST_P(IngameControllerRaceTrace, GoalTracesTheSettledPlacesAndTheRaceTime) {
  const RaceEnd& c = GetParam();
  // Has to exist before the race ends, because the event is read back from it.
  engine::TraceCapture trace;
  StageInfoEntity row;
  row.SetId(c.stage);
  row.SetIsBonus(c.bonus);
  ModelManager::StageInfoModel().AddEntity(row);
  controller.createView();
  ModelManager::UserDataModel().SetNextStage(c.stage);
  ModelManager::UserDataModel().SetNpcNum(c.npcNum);
  IngameModel& ingame = ModelManager::IngameModel();
  for (State s : {State::Loading, State::Start, State::Playing}) ingame.SetIngameState(s);
  constexpr int kFramesRaced = 47;
  // Only the clock moves here; controller.update() is not called. At 30 frames a second, 47 frames
  // are 1.5667 s, which the event gives as 1.567.
  for (int i = 0; i < kFramesRaced; ++i)
    GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);

  IngameCharacterModel& player = ModelManager::IngamePlayerModel();
  player.AddCoin(*world.CreateObject("Coin_A"));
  player.AddCoin(*world.CreateObject("Coin_B"));
  IngameGoalModel& goal = ModelManager::IngameGoalModel();
  const engine::SceneObject& line = *world.CreateObject("GoalCollider");
  IngameNPCModel& npcs = ModelManager::IngameNPCModel();
  for (size_t i = 0; i < c.gaps.size(); ++i) {
    // The gap is used as the racer's x position, and a smaller one earns a better place: 30, 10,
    // 20, 40 give places 4, 2, 3, 5 behind a winning player.
    npcs.GetNPCModel(static_cast<int>(i)).CurrentPos = engine::Vec3(c.gaps[i], 0, 0);
  }
  for (int i : c.npcsAhead) goal.CheckGoalIn(npcs.GetNPCModel(i), line);
  if (c.playerCrosses) goal.CheckGoalIn(player, line);
  // When the last rival's crossing has already ended the race, as in
  // LastRivalInPlacesThePlayerLast, forcing the player in is skipped. BonusStageAlone does reach
  // this call.
  if (!c.playerCrosses && ingame.IngameState() != State::Goal) goal.ForceGoalIn(player);
  ASSERT_EQ(ingame.IngameState(), State::Goal);

  const std::vector<nlohmann::ordered_json> races = trace.OfType("race");
  ASSERT_EQ(races.size(), 1u);
  const nlohmann::ordered_json& race = races[0];
  EXPECT_EQ(race["stage"], c.stage);
  EXPECT_EQ(race["bonus"], c.bonus);
  EXPECT_EQ(race["npcs"], c.npcNum);
  EXPECT_EQ(race["frames"], kFramesRaced);
  EXPECT_DOUBLE_EQ(race["time"].get<double>(), 1.567);
  EXPECT_EQ(race["place"], c.place);
  EXPECT_EQ(race["coins"], 2);
  ASSERT_EQ(race["racers"].size(), c.npcPlaces.size());
  // The racers are listed by index, not by finishing order, so entry i can be compared with model
  // i.
  for (size_t i = 0; i < c.npcPlaces.size(); ++i) {
    const nlohmann::ordered_json& racer = race["racers"][i];
    const IngameNPCModelEntity& npc = npcs.GetNPCModel(static_cast<int>(i));
    EXPECT_EQ(racer["name"], "NPC" + std::to_string(i));
    EXPECT_EQ(racer["move_type"], npc.GetNPCMoveType());
    EXPECT_EQ(racer["place"], c.npcPlaces[i]) << racer.dump();
  }
  controller.deleteView();
}

// In the second row, racer 1 crosses first and the player second, which leaves racer 0, still 8
// away, in third: places {3, 1}. In the third row the crossings 2, 0, 1 give {2, 3, 1} and the
// player comes fourth.
INSTANTIATE_TEST_SUITE_P(
    Races, IngameControllerRaceTrace,
    ::testing::Values(
        RaceEnd{"BonusStageAlone", 5, true, 0, {}, {}, false, 1, {}},
        RaceEnd{"SecondWithTheLastPlacedByDistance", 1, false, 2, {8, 0}, {1}, true, 2, {3, 1}},
        RaceEnd{"LastRivalInPlacesThePlayerLast", 2, false, 3, {}, {2, 0, 1}, false, 4, {2, 3, 1}},
        RaceEnd{"WinnerAheadOfFourByDistance",
                7,
                false,
                4,
                {30, 10, 20, 40},
                {},
                true,
                1,
                {4, 2, 3, 5}}),
    [](const ::testing::TestParamInfo<RaceEnd>& info) { return std::string(info.param.name); });

}  // namespace

// What the in-game controller does with the goal order and the coin counter.
#include <gtest/gtest.h>

#include <vector>

#include "app/ingame_controller.h"
#include "app/ingame_model.h"
#include "app/model_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "race/ingame_character_model.h"
#include "race/ingame_disp_coin_model.h"
#include "race/ingame_goal_model.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"

namespace {

using State = IngameModel::State;

class IngameControllerRace : public MemorySaveTest {
 protected:
  void SetUp() override {
    MemorySaveTest::SetUp();
    engine::Time::Reset();
  }
  void TearDown() override {
    engine::Time::Reset();
    MemorySaveTest::TearDown();
  }
  void Frame() {
    engine::Time::BeginFrame(engine::Time::kHeadlessDeltaTime);
    controller.update();
  }
  engine::World world;
  IngameController controller{world};
};

TEST_F(IngameControllerRace, ThePlayerCrossingTheLineEndsTheRace) {
  controller.createView();
  ModelManager::UserDataModel().SetNpcNum(0);
  IngameModel& ingame = ModelManager::IngameModel();
  for (State s : {State::Loading, State::Start, State::Playing}) ingame.SetIngameState(s);
  ModelManager::IngameGoalModel().CheckGoalIn(ModelManager::IngamePlayerModel(),
                                              *world.CreateObject("GoalCollider"));
  EXPECT_EQ(ingame.IngameState(), State::Goal);
  EXPECT_EQ(ModelManager::IngamePlayerModel().GetGoalIndex(), 0);
  controller.deleteView();
}

TEST_F(IngameControllerRace, CoinCounterFollowsTheSavedTotalEveryFrame) {
  controller.createView();
  std::vector<int64_t> shown;
  ModelManager::IngameDispCoinModel().DelegateUpdateDispCoin = [&](int64_t v) {
    shown.push_back(v);
  };
  ModelManager::UserDataModel().SetCoin(90);
  Frame();
  EXPECT_EQ(shown, (std::vector<int64_t>{0, 6}));  // count starts, then one frame of it
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(shown.back(), 90);
  const size_t sent = shown.size();
  Frame();  // the same total restarts nothing, but the value is still sent
  EXPECT_EQ(shown.size(), sent + 1);
  EXPECT_EQ(shown.back(), 90);
  controller.deleteView();
}

}  // namespace

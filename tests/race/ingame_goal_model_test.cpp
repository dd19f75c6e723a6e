#include "race/ingame_goal_model.h"

#include <gtest/gtest.h>

#include "audio/se_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "npc_test_support.h"
#include "race/ingame_npc_model.h"
#include "racer_test_support.h"
#include "save/user_data_model.h"

namespace {

using engine::Vec3;
using State = IngameModel::State;

class GoalOrderTest : public racer_test::RacerTest {
 protected:
  void SetUp() override {
    RacerTest::SetUp();
    npc_test::SetWeights(25, 25, 25, 25);
    ModelManager::SeModel().addParam({static_cast<int32_t>(SeModel::SENumber::GOAL), "goal"});
    goalLine = world.CreateObject("GoalCollider");
    goalLine->transform().SetPosition(Vec3(-100, 0, 0));
    Goal().DelegateGoalPlayer = [this] {
      // What the racers had been given when the race state changed.
      placesAtGoalCall = Places();
      soundsAtGoalCall = GoalSounds();
      SetState(State::Goal);
      ++goalCalls;
    };
    SetState(State::Playing);
  }
  static IngameGoalModel& Goal() { return ModelManager::IngameGoalModel(); }
  static IngameCharacterModel& Player() { return ModelManager::IngamePlayerModel(); }
  static IngameNPCModelEntity& Npc(int i) { return ModelManager::IngameNPCModel().GetNPCModel(i); }

  // A race with `npcNum` computer racers; every racer logs when its goal sequence runs.
  void StartRace(int npcNum) {
    ModelManager::UserDataModel().SetNpcNum(npcNum);
    Goal().Startup();
    for (int i = 0; i < 5; ++i) {
      IngameCharacterModel& racer = i == 0 ? Player() : Npc(i - 1);
      racer.SetUnUse(i > npcNum);
      racer.Startup();
      racer.DelegateSetActiveArrow = [this, &racer](bool on) {
        if (!on) goalSequences.push_back(racer.GetCharacterType());
      };
    }
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const IngameCharacterModel* r : Goal().GetGoalModels()) {
      names.push_back(r->GetCharacterType());
    }
    return names;
  }
  // Player, then NPC0 to NPC3.
  std::vector<int> Places() const {
    std::vector<int> places = {Player().GetGoalIndex()};
    for (int i = 0; i < 4; ++i) places.push_back(Npc(i).GetGoalIndex());
    return places;
  }

  // How often GOAL played, and how many sounds had played when the race state changed.
  int GoalSounds() const {
    int n = 0;
    for (const auto& e : trace.OfType("se")) n += e["id"] == int(SeModel::SENumber::GOAL);
    return n;
  }

  engine::TraceCapture trace;
  engine::World world;
  engine::SceneObject* goalLine = nullptr;
  int goalCalls = 0;
  std::vector<int> placesAtGoalCall;
  int soundsAtGoalCall = 0;
  std::vector<std::string> goalSequences;
};

TEST_F(GoalOrderTest, PlayerAfterTwoNpcsPlacesTheRestByDistance) {
  StartRace(4);
  // The goal volume's own position decides who is nearer, in 3D.
  Npc(1).CurrentPos = Vec3(-60, 0, 0);   // 40 away
  Npc(3).CurrentPos = Vec3(-90, 20, 0);  // 22.4 away
  Goal().CheckGoalIn(Npc(2), *goalLine);
  Goal().CheckGoalIn(Npc(0), *goalLine);
  EXPECT_EQ(goalCalls, 0);
  Goal().CheckGoalIn(Player(), *goalLine);

  EXPECT_EQ(Order(), (std::vector<std::string>{"NPC2", "NPC0", "Player", "NPC3", "NPC1"}));
  EXPECT_EQ(Places(), (std::vector<int>{2, 1, 4, 0, 3}));
  EXPECT_EQ(goalCalls, 1);
  EXPECT_EQ(GoalSounds(), 1);
  EXPECT_EQ(soundsAtGoalCall, 1);  // GOAL plays before the state changes
  EXPECT_EQ(ModelManager::IngameModel().IngameState(), State::Goal);
  // The ones placed behind run their goal sequence before the player's.
  EXPECT_EQ(goalSequences, (std::vector<std::string>{"NPC2", "NPC0", "NPC3", "NPC1", "Player"}));
  EXPECT_TRUE(Goal().IsPlayerGoal());

  // Crossing again changes nothing.
  Goal().CheckGoalIn(Npc(1), *goalLine);
  Goal().CheckGoalIn(Player(), *goalLine);
  EXPECT_EQ(Goal().GetGoalModels().size(), 5u);
  EXPECT_EQ(goalCalls, 1);
  EXPECT_EQ(GoalSounds(), 1);
}

TEST_F(GoalOrderTest, LastNpcInPlacesThePlayerLastAtOnce) {
  StartRace(4);
  for (int i : {3, 1, 0}) Goal().CheckGoalIn(Npc(i), *goalLine);
  EXPECT_FALSE(Goal().IsPlayerGoal());
  Goal().CheckGoalIn(Npc(2), *goalLine);

  EXPECT_EQ(Order(), (std::vector<std::string>{"NPC3", "NPC1", "NPC0", "NPC2", "Player"}));
  EXPECT_EQ(Player().GetGoalIndex(), 4);
  EXPECT_EQ(goalCalls, 1);
  EXPECT_EQ(GoalSounds(), 1);
  // The player's place and the state change come before the fourth NPC's own goal sequence.
  EXPECT_EQ(placesAtGoalCall, (std::vector<int>{-1, 2, 1, -1, 0}));
  EXPECT_EQ(goalSequences, (std::vector<std::string>{"NPC3", "NPC1", "NPC0", "Player", "NPC2"}));
  EXPECT_EQ(Npc(2).GetGoalIndex(), 3);
}

TEST_F(GoalOrderTest, FieldSizeDecidesWhoIsPlaced) {
  // Alone, the player wins.
  StartRace(0);
  Goal().CheckGoalIn(Player(), *goalLine);
  EXPECT_EQ(Order(), std::vector<std::string>{"Player"});
  EXPECT_EQ(Player().GetGoalIndex(), 0);
  EXPECT_EQ(goalCalls, 1);

  // Two rivals: entities beyond the field are never placed.
  SetState(State::Playing);
  StartRace(2);
  Goal().CheckGoalIn(Npc(1), *goalLine);
  Goal().CheckGoalIn(Player(), *goalLine);
  EXPECT_EQ(Order(), (std::vector<std::string>{"NPC1", "Player", "NPC0"}));
  EXPECT_EQ(Npc(2).GetGoalIndex(), -1);
}

TEST_F(GoalOrderTest, OnlyTheVolumeNamedGoalColliderCounts) {
  StartRace(1);
  for (const char* name : {"goalcollider", "GoalCollider2", "Goal", "Floor"}) {
    Goal().CheckGoalIn(Player(), *world.CreateObject(name));
  }
  EXPECT_TRUE(Goal().GetGoalModels().empty());
  EXPECT_EQ(Player().GetGoalIndex(), -1);
}

TEST_F(GoalOrderTest, ForceGoalInPlacesOnlyThatRacer) {
  StartRace(3);
  Goal().CheckGoalIn(Npc(0), *goalLine);
  Goal().ForceGoalIn(Npc(2));
  EXPECT_EQ(goalCalls, 0);
  EXPECT_EQ(GoalSounds(), 0);
  Goal().ForceGoalIn(Player());  // the bonus stage's time is up
  Goal().ForceGoalIn(Player());
  EXPECT_EQ(Order(), (std::vector<std::string>{"NPC0", "NPC2", "Player"}));
  EXPECT_EQ(Player().GetGoalIndex(), 2);
  EXPECT_EQ(Npc(1).GetGoalIndex(), -1);  // still running
  EXPECT_EQ(goalCalls, 1);
  EXPECT_EQ(GoalSounds(), 1);
  EXPECT_EQ(ModelManager::IngameModel().IngameState(), State::Goal);

  // The next race starts from an empty order.
  Goal().Startup();
  EXPECT_TRUE(Goal().GetGoalModels().empty());
  EXPECT_FALSE(Goal().IsPlayerGoal());
}

}  // namespace

// The player and NPC controllers over the fixture racer template: building and removing the
// racers of a race, their costumes, the camera link and the rank over the player at the goal.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "app/game_components.h"
#include "app/ingame_controller.h"
#include "data/body_prefab_model.h"
#include "data/head_prefab_model.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "presentation/link_postion.h"
#include "presentation/npc_controller.h"
#include "presentation/npc_view.h"
#include "presentation/player_controller.h"
#include "presentation/player_view.h"
#include "race/ingame_character_model.h"
#include "race/ingame_npc_model.h"
#include "race/ingame_npc_model_entity.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "save/save_test_support.h"
#include "save/user_data_model.h"
#include "test_support.h"
#include "util/game_context.h"

namespace {

using engine::SceneObject;

// The resources are declared before the world and the controllers after it, so by member order the
// controllers go first, then the world they refer to, then the resources.
class RacerControllersTest : public MemorySaveTest {
 protected:
  // The save and the models have to be up before a case calls createView, which reads the costume
  // from them. Component types are registered before a racer template is built.
  void SetUp() override {
    MemorySaveTest::SetUp();
    GameContext::clock().Reset();
    RegisterGameComponents();
    ModelManager::initialize();
    engine::PhysicsWorld::Of(world);
    fixtures.emplace();
    camera = world.CreateObject("Main Camera");
    link = camera->AddComponent<LinkPostion>();
  }
  // The views go first, while the world, the resources and the save still exist. The frame of zero
  // length then removes the racers marked for destruction, before the resources they were built
  // from are released.
  void TearDown() override {
    player.deleteView();
    npcs.deleteView();
    world.RunFrame(0);
    fixtures.reset();
    MemorySaveTest::TearDown();
  }
  // Gives false alike for a missing racer, a missing path and a hidden object. `activeSelf` looks
  // at the object alone, not its parents, so a label under a hidden panel would still count as
  // shown; the goal case therefore checks the panel as well.
  bool Shown(CharacterView& view, const char* path) {
    SceneObject* o = view.player() ? view.player()->Find(path) : nullptr;
    return o && o->activeSelf();
  }
  // NPC racers carry the root name "Player" too, so this counts both kinds, hidden ones included.
  // A deleted racer may stay among the roots until the frame ends, so those already being
  // destroyed are skipped and the count is right straight after deleteView.
  int LiveRacers() const {
    int n = 0;
    for (const auto& root : world.roots()) n += root->name() == "Player" && !root->isDestroying();
    return n;
  }

  std::optional<test::FixtureResources> fixtures;
  engine::World world;
  SceneObject* camera = nullptr;
  LinkPostion* link = nullptr;
  PlayerController player{world};
  NPCController npcs{world};
};

// Update and delete run before any build, after a delete and twice in a row. The final checks show
// that deleting also clears the camera's target and the player model's startup delegate.
TEST_F(RacerControllersTest, UpdateAndDeleteWithoutRacersAreHarmless) {
  player.update();
  npcs.update();
  player.deleteView();
  npcs.deleteView();
  player.createView();
  player.deleteView();
  player.deleteView();
  player.update();
  EXPECT_EQ(LiveRacers(), 0);
  EXPECT_EQ(link->Target(), nullptr);
  EXPECT_EQ(ModelManager::IngamePlayerModel().DelegateStartup, nullptr);
}

TEST_F(RacerControllersTest, ThePlayerWearsTheSavedCostumeAndTheCameraFollowsIt) {
  // The save is filled before createView, because the racer is dressed and named from it while
  // being built.
  UserDataModel& save = ModelManager::UserDataModel();
  save.SetCurrentHeadId(2);
  save.SetFlagID(9);
  save.SetPlayerName("Rosa");
  player.createView();
  IngameCharacterModel& model = ModelManager::IngamePlayerModel();
  EXPECT_EQ(model.GetHeadPrefabId(), 2);
  EXPECT_EQ(model.GetNameText(), "Rosa");
  // The worn mask is the first child of the mask node: saved head 2 gives "Mask2". The flag id is
  // padded to three digits in the object name, so 9 becomes "Image_Flag_009".
  EXPECT_EQ(player.view().maskNode()->GetChild(0)->name(), "Mask2");
  EXPECT_TRUE(
      Shown(player.view(),
            "CharacterName_UIPrefab/Canvas/Icon_Flags_UIPrefab/Canvas/Flags/Image_Flag_009"));
  EXPECT_TRUE(Shown(player.view(), "PlayerArrow_UIPrefab"));
  EXPECT_EQ(link->Target(), player.view().player());
  player.deleteView();
  EXPECT_EQ(link->Target(), nullptr);
  EXPECT_EQ(model.DelegateChargePower, nullptr);
}

// The index is the rank counted from 0: 2 shows "3rd" and 0 shows "1st". Stage 5 is the bonus
// stage and hides the label at both ranks tried, while the goal effect depends on the index alone
// and comes with 0.
TEST_F(RacerControllersTest, TheGoalRankShowsOverThePlayerExceptOnABonusStage) {
  struct Case {
    int stage;
    int index;
    const char* label;  // null: no rank label
    bool goalEffect;
  };
  for (const Case& c : {Case{1, 2, "GoalDisp_UIPrefab/Canvas/3rd", false},
                        Case{1, 0, "GoalDisp_UIPrefab/Canvas/1st", true}, Case{5, 0, nullptr, true},
                        Case{5, 3, nullptr, false}}) {
    // Each row selects its stage before the build and deletes the racer at the end, so a label or
    // effect left on by one rank cannot pass for the next.
    ModelManager::UserDataModel().SetNextStage(c.stage);
    player.createView();
    ModelManager::IngamePlayerModel().DelegateExecGoalAnimation(c.index);
    EXPECT_EQ(Shown(player.view(), "GoalDisp_UIPrefab"), c.label != nullptr)
        << c.stage << "/" << c.index;
    if (c.label) {
      EXPECT_TRUE(Shown(player.view(), c.label));
    }
    EXPECT_EQ(Shown(player.view(), "Eff_Goal_001"), c.goalEffect) << c.stage << "/" << c.index;
    player.deleteView();
  }
}

// The saved count decides who is active, not who is built: with 2, racers 0 and 1 are active, and
// the others exist hidden with a name and a body. The active state is read after the model's
// Startup.
TEST_F(RacerControllersTest, NPCsBeyondTheCountAreDressedButStayHidden) {
  ModelManager::UserDataModel().SetNpcNum(2);
  npcs.createView();
  ModelManager::IngameNPCModel().Startup();
  for (int i = 0; i < IngameNPCModel::NPC_MODEL_MAX; ++i) {
    ASSERT_NE(npcs.view(i).player(), nullptr) << i;
    EXPECT_EQ(npcs.view(i).player()->activeSelf(), i < 2) << i;
    IngameNPCModelEntity& npc = ModelManager::IngameNPCModel().GetNPCModel(i);
    EXPECT_EQ(npc.GetNameText(), ModelManager::UserDataModel().GetNPCName(i)) << i;
    EXPECT_GT(npc.GetBodyPrefabId(), 0) << i;
    EXPECT_FALSE(Shown(npcs.view(i), "PlayerArrow_UIPrefab")) << i;
  }
  EXPECT_EQ(LiveRacers(), IngameNPCModel::NPC_MODEL_MAX);
  npcs.deleteView();
  world.RunFrame(0);
  EXPECT_EQ(LiveRacers(), 0);
}

TEST_F(RacerControllersTest, TheFirstFourNPCsKeepTheirCostumesTheOthersDrawNewOnes) {
  // The last row of each table lies outside the random draw; its id is kept here to check that no
  // drawn costume uses it.
  const int lastHead = ModelManager::HeadPrefabModel().GetEntitys().back().Id();
  const int lastBody = ModelManager::BodyPrefabModel().GetEntitys().back().Id();
  std::set<int> drawnHeads;
  for (uint32_t seed : {1u, 2u, 3u}) {
    // The seed is set before createView, since the costumes are drawn during the build. Fixed
    // seeds make the draws the same on every run.
    GameContext::random().InitState(seed);
    npcs.createView();
    IngameNPCModel& model = ModelManager::IngameNPCModel();
    for (int i = 0; i < NPCController::FIXED_COSTUMES; ++i) {
      EXPECT_EQ(model.GetNPCModel(i).GetBodyPrefabId(), NPCController::FIXED_BODY_IDS[i]);
      EXPECT_EQ(model.GetNPCModel(i).GetHeadPrefabId(), NPCController::FIXED_HEAD_IDS[i]);
    }
    for (int i = NPCController::FIXED_COSTUMES; i < IngameNPCModel::NPC_MODEL_MAX; ++i) {
      EXPECT_NE(model.GetNPCModel(i).GetHeadPrefabId(), lastHead);
      EXPECT_NE(model.GetNPCModel(i).GetBodyPrefabId(), lastBody);
      drawnHeads.insert(model.GetNPCModel(i).GetHeadPrefabId());
    }
    npcs.deleteView();
  }
  // The heads of all three seeds are pooled, so a draw that kept returning the same few masks
  // would fail here.
  EXPECT_GT(drawnHeads.size(), 5u);
}

// The controller builds racers of its own, and the fixture's `player` and `npcs` stay empty in
// this case. The count is the player plus all NPCs, even with an NPC number of 1, because hidden
// racers are counted.
TEST_F(RacerControllersTest, ThePhaseSwitchBuildsRacersAtTheStartAndRemovesThemAtTheTitle) {
  IngameController controller(world);
  controller.createView();
  ModelManager::UserDataModel().SetNpcNum(1);
  IngameModel& ingame = ModelManager::IngameModel();
  ingame.SetIngameState(IngameModel::State::Loading);
  EXPECT_EQ(LiveRacers(), 0);
  ingame.SetIngameState(IngameModel::State::Start);
  EXPECT_EQ(LiveRacers(), 1 + IngameNPCModel::NPC_MODEL_MAX);
  // A second race: the old racers go, new ones come.
  ingame.SetIngameState(IngameModel::State::Loading);
  // No frame runs between the two races, so the old racers may still be among the roots. The
  // unchanged count shows that they were marked for removal and not joined by a second set.
  ingame.SetIngameState(IngameModel::State::Start);
  EXPECT_EQ(LiveRacers(), 1 + IngameNPCModel::NPC_MODEL_MAX);
  ingame.SetIngameState(IngameModel::State::Title);
  EXPECT_EQ(LiveRacers(), 0);
  controller.deleteView();
}

}  // namespace

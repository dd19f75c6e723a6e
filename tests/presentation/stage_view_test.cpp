// The course view: which objects become coins, which move to the floor layer, where the racers
// start and head for, and the course controller's bindings to the course model.
#include "presentation/stage_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_components.h"
#include "data/stage_info_model.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "presentation/stage_controller.h"
#include "race/ingame_character_model.h"
#include "race/ingame_effect_model.h"
#include "race/ingame_npc_model.h"
#include "race/ingame_npc_model_entity.h"
#include "race/ingame_stage_model.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "save/user_data_model.h"
#include "test_support.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// These ids get their rows in SetUp. The marker course has the full set of start and goal markers;
// the sparse one lacks "StartPos02" and "GoalPos01".
constexpr int kMarkerStage = 101;
constexpr int kSparseStage = 102;

class StageViewTest : public testing::Test {
 protected:
  // The models are shared by all tests, so they are reset before being set up again, and the stage
  // rows can go in only after that. The stage is selected last; a case that wants another one
  // selects it before calling create.
  void SetUp() override {
    RegisterGameComponents();
    ModelManager::reset();
    ModelManager::initialize();
    ResourceManager::initialize();
    AddStage(kMarkerStage, "Prefab/Test/StageMarkers");
    AddStage(kSparseStage, "Prefab/Test/StageSparse");
    ModelManager::UserDataModel().SetNextStage(kMarkerStage);
  }
  void TearDown() override {
    ResourceManager::reset();
    ModelManager::reset();
  }
  static void AddStage(int id, const char* path) {
    StageInfoEntity row;
    row.SetId(id);
    row.SetPrefabPath(path);
    ModelManager::StageInfoModel().AddEntity(row);
  }
  static IngameNPCModelEntity& Npc(int i) { return ModelManager::IngameNPCModel().GetNPCModel(i); }
  static IngameCharacterModel& Player() { return ModelManager::IngamePlayerModel(); }
  void EndFrame() { world.RunFrame(engine::Time::kHeadlessDeltaTime); }

  test::FixtureResources fixtures;
  engine::World world;
};

// Keeps the order of the view's list, so comparing the result checks the order of the coins as
// well as which there are.
std::vector<std::string> CoinNames(StageView& view) {
  std::vector<std::string> names;
  for (const CoinView& coin : view.coinViews()) names.push_back(coin.Coin()->name());
  return names;
}

TEST_F(StageViewTest, BuildsTheNextStageAtTheOriginNamedStage) {
  StageView view(world);
  view.create();
  SceneObject* course = view.prefab();
  ASSERT_NE(course, nullptr);
  EXPECT_EQ(course->name(), "Stage");
  EXPECT_EQ(course->transform().position(), Vec3(0));
  // The same object found by two routes: from the world by its full path and from the course by
  // the child's name. This holds only if the course is a root called "Stage".
  EXPECT_EQ(world.Find("Stage/Floor01"), course->Find("Floor01"));
}

// A name has to contain both words, in either order and in any letter case: "coin_prefab_a" and
// "PrefabCoinB" match.
TEST_F(StageViewTest, CoinsAreTheActiveObjectsNamedCoinAndPrefabInHierarchyOrder) {
  StageView view(world);
  view.create();
  // "Coin" alone is no coin view; the hidden subtree's coin is skipped.
  EXPECT_EQ(CoinNames(view),
            (std::vector<std::string>{"CoinPrefab01", "coin_prefab_a", "PrefabCoinB"}));
}

// The name test ignores case, as "BridgeFLOOR" shows, and "CoursePlate" in the name rules an
// object out. The move touches the object alone, so the rail under "Floor01" keeps its layer 3.
// "Floor99" under the hidden object stays on 0.
TEST_F(StageViewTest, FloorsMoveToTheFloorLayerButCoursePlatesAndChildrenDoNot) {
  StageView view(world);
  view.create();
  SceneObject& course = *view.prefab();
  struct Case {
    const char* path;
    int layer;
  };
  const Case cases[] = {
      {"Floor01", 10},     {"BridgeFLOOR", 10},   {"Floor_CoursePlate01", 0},
      {"Floor01/Rail", 3}, {"Hidden/Floor99", 0}, {"CoinPrefab01", 0},
  };
  for (const Case& c : cases) {
    ASSERT_NE(course.Find(c.path), nullptr) << c.path;
    EXPECT_EQ(course.Find(c.path)->layer(), c.layer) << c.path;
  }
}

TEST_F(StageViewTest, StartMarkersPlaceFourRacersEachTwoApartAlongX) {
  StageView view(world);
  view.create();
  // Marker 1: the player, then NPCs 4, 9, 14; marker m: NPCs m-2, m+3, m+8, m+13. The later of
  // two "StartPos05" wins; the hidden "StartPos01" and "StartPos06" count for nothing.
  const Vec3 marker[5] = {{1, 0, -2}, {1, 0, 0}, {1, 0, 2}, {1, 0, -4}, {1, 0, 4}};
  EXPECT_EQ(Player().RestartPos, marker[0]);
  // Starts at 1 because place 0 at this marker is the player's. NPCs 4, 9 and 14 stand 2, 4 and 6
  // further along X.
  for (int k = 1; k < 4; ++k)
    EXPECT_EQ(Npc(5 * k - 1).RestartPos, marker[0] + Vec3(2.0f * k, 0, 0));
  // Here `m` counts from 0, one less than the marker's number. For m 4 and k 3 this is NPC 18 at
  // marker 5, at (1 + 6, 0, 4). The five markers hold 20 racers including the player, which leaves
  // NPC 19 over.
  for (int m = 1; m < 5; ++m) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(Npc(m - 1 + 5 * k).RestartPos, marker[m] + Vec3(2.0f * k, 0, 0))
          << "marker " << m + 1 << " racer " << k;
    }
  }
  // NPC 19 gets nothing from the course.
  EXPECT_EQ(Npc(19).RestartPos, IngameNPCModelEntity().RestartPos);
}

TEST_F(StageViewTest, GoalMarkerIsEveryRacersGoalAndTarget) {
  StageView view(world);
  view.create();
  const Vec3 goal(-40, 0, 0);
  EXPECT_EQ(Player().GoalPos, goal);
  EXPECT_EQ(Player().MoveTargetPos, goal);
  // Unlike the start places, the goal reaches all 20 NPCs, number 19 included.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Npc(i).GoalPos, goal) << i;
    EXPECT_EQ(Npc(i).MoveTargetPos, goal) << i;
  }
}

TEST_F(StageViewTest, MissingMarkersKeepThePreviousPositions) {
  // Equal to no marker position, so a value the course wrote cannot be mistaken for one it left
  // alone.
  const Vec3 before(-9, 9, -9);
  for (int i = 0; i < 20; ++i) Npc(i).RestartPos = Npc(i).GoalPos = Npc(i).MoveTargetPos = before;
  Player().GoalPos = Player().MoveTargetPos = before;
  ModelManager::UserDataModel().SetNextStage(kSparseStage);
  StageView view(world);
  view.create();
  // No "StartPos02": NPCs 0, 5, 10 and 15 keep theirs; the others moved.
  for (int i : {0, 5, 10, 15}) EXPECT_EQ(Npc(i).RestartPos, before) << i;
  // NPC 1 is first at marker 3 and takes its position unchanged. NPC 4 is second at marker 1, so
  // its x of 2 is the spacing added to a marker at x 0.
  EXPECT_EQ(Npc(1).RestartPos, Vec3(0, 0, 2));
  EXPECT_EQ(Npc(4).RestartPos, Vec3(2, 0, -2));
  // No "GoalPos01": every goal and target stays.
  EXPECT_EQ(Player().GoalPos, before);
  EXPECT_EQ(Player().MoveTargetPos, before);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Npc(i).MoveTargetPos, before) << i;
}

TEST_F(StageViewTest, ASecondCreateKeepsTheCourseEvenForAnotherStage) {
  StageView view(world);
  view.create();
  SceneObject* first = view.prefab();
  ModelManager::UserDataModel().SetNextStage(kSparseStage);
  view.create();
  EXPECT_EQ(view.prefab(), first);
  // "Row" exists in the marker course and not in the sparse one, so looking for it tells which of
  // the two stands.
  EXPECT_EQ(view.prefab()->Find("Row")->name(), "Row");
  // Deleting first builds the stage now selected.
  view.delete_();
  // The view lets go of the course at once, but the object stays in the world until the frame
  // ends. That is why the roots are counted only after EndFrame.
  EXPECT_EQ(view.prefab(), nullptr);
  view.create();
  ASSERT_NE(view.prefab(), nullptr);
  EXPECT_EQ(view.prefab()->Find("Row"), nullptr);
  EndFrame();
  EXPECT_EQ(world.roots().size(), 1u) << "the old course is gone at the end of the frame";
}

TEST_F(StageViewTest, AStageTheTableLacksOrATemplateThatDoesNotLoadBuildsNothing) {
  StageView view(world);
  // Two ways to fail: 999 has no row in the table, while 103 gets a row whose template does not
  // load.
  for (int stage : {999, 103}) {
    if (stage == 103) AddStage(103, "Prefab/Test/NoSuchCourse");
    ModelManager::UserDataModel().SetNextStage(stage);
    // Made anew for each stage, so the count of one error belongs to this create alone.
    engine::LogCapture log;
    view.create();
    EXPECT_EQ(view.prefab(), nullptr) << stage;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << stage;
    view.setActive(false);  // harmless without a course
    view.Startup();
    view.Update();
    view.delete_();
  }
}

TEST_F(StageViewTest, TouchingACoinAsksForACoinEffectWhereItStands) {
  std::vector<Vec3> effects;
  // Takes the place of the effect display, so that the calls and their positions can be recorded.
  ModelManager::IngameEffectModel().GetCoinEffectDelegate = [&](const Vec3& p) {
    effects.push_back(p);
  };
  StageController controller(world);
  controller.createView();
  SceneObject& course = *controller.view().prefab();
  IngameStageModel& stage = ModelManager::IngameStageModel();
  ASSERT_TRUE(stage.DelegateGetCoin);
  // The view is looked up by the touched object. The plain "Coin" is part of the course but has no
  // coin view, so the second call adds no effect.
  stage.DelegateGetCoin(*course.Find("Row/coin_prefab_a"));
  stage.DelegateGetCoin(*course.Find("Coin"));  // no view: no effect
  EXPECT_EQ(effects, std::vector<Vec3>{Vec3(-6, 0.8f, -1)});
  // The touch path plays the pickup but does not mark the coin collected.
  for (const CoinView& coin : controller.view().coinViews()) EXPECT_FALSE(coin.isGetCoin());
}

// Deleting drops the startup and coin delegates but keeps the one for showing and hiding, which
// must therefore cope with having no course.
TEST_F(StageViewTest, ControllerBindsTheCourseModelAndDeleteKeepsOnlyShowAndHide) {
  StageController controller(world);
  IngameStageModel& stage = ModelManager::IngameStageModel();
  controller.deleteView();  // harmless before anything was built
  controller.createView();
  SceneObject* course = controller.view().prefab();
  ASSERT_NE(course, nullptr);
  stage.SetActive(false);
  EXPECT_FALSE(course->activeSelf());
  stage.SetActive(true);
  EXPECT_TRUE(course->activeSelf());
  // Collected coins come back at the countdown's set-up.
  CoinView& coin = controller.view().coinViews().front();
  // `coin` refers into the view's own list, so the checks after Startup rely on the same coin
  // views being restored in place and not built anew.
  coin.ExecGetCoin();
  EXPECT_TRUE(coin.isGetCoin());
  stage.Startup();
  EXPECT_FALSE(coin.isGetCoin());
  EXPECT_TRUE(coin.Coin()->activeSelf());

  controller.deleteView();
  EXPECT_EQ(controller.view().prefab(), nullptr);
  EXPECT_FALSE(stage.DelegateStartup);
  EXPECT_FALSE(stage.DelegateGetCoin);
  // Asserted, not just expected, because the next line calls through this delegate.
  ASSERT_TRUE(stage.DelegateSetActive);
  stage.SetActive(false);  // nothing to hide
  controller.deleteView();
}

}  // namespace

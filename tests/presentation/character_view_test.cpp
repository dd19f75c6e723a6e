// The racer view against the small racer, body and mask templates of tests/fixtures: masks,
// flags, rank labels, deletion, missing parts, and the model-to-view bindings.
#include "presentation/character_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "presentation/npc_view.h"
#include "presentation/player_component.h"
#include "presentation/utillity_character_controller.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "test_support.h"
#include "util/game_context.h"

namespace {

using engine::SceneObject;

// Names of the live (not destroying) children of an object.
std::vector<std::string> LiveChildren(const SceneObject* object) {
  std::vector<std::string> names;
  // A missing object gives an empty list, so a comparison fails with a readable message instead of
  // crashing.
  if (!object) return names;
  for (const auto& child : object->children()) {
    // A replaced child stays in the list, marked as destroying, until a frame removes it.
    if (!child->isDestroying()) names.push_back(child->name());
  }
  return names;
}

// Counts error lines that contain the text; a line that contains it twice still counts once.
int CountLines(const engine::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const auto& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error && line.message.find(text) != std::string::npos) ++n;
  }
  return n;
}

// Fixture for one racer on the fixture templates. Build is left to the tests, so that a test can
// change the model first or build a second time after Delete.
class CharacterViewTest : public ::testing::Test {
 protected:
  CharacterViewTest() {
    GameContext::clock().Reset();
    RegisterGameComponents();
    ModelManager::initialize();  // the shipped catalogues and layers, then the fixtures' templates
    engine::PhysicsWorld::Of(world);
    fixtures.emplace();
  }
  ~CharacterViewTest() override {
    // The frame completes the removal that Delete began. The fixtures member is declared first and
    // so destroyed last, after the view and the world that use its templates.
    view.Delete();
    world.RunFrame(0);
    ModelManager::reset();
  }
  void Build() {
    UtillityCharacterController::CreateView(model, view);
    UtillityCharacterController::SetupModel(model, view);
  }
  // Null after Delete as well as for an unknown path, which is relative to the racer's root.
  SceneObject* Part(const std::string& path) const {
    return view.player() ? view.player()->Find(path) : nullptr;
  }
  // Reads only the part's own flag, not its parents': a flag image can count as shown while
  // CharacterName_UIPrefab above it is hidden. A missing part counts as not shown.
  bool Shown(const std::string& path) const {
    SceneObject* o = Part(path);
    return o && o->activeSelf();
  }
  void Frame() { world.RunFrame(engine::Time::kHeadlessDeltaTime); }

  std::optional<test::FixtureResources> fixtures;  // racer, body and masks of tests/fixtures
  engine::World world;
  IngameCharacterModel model;
  NPCView view{world};
};

TEST_F(CharacterViewTest, CreateBuildsTheRacerWithItsBodyAndHidesTheGoalPieces) {
  Build();
  ASSERT_NE(view.player(), nullptr);
  EXPECT_EQ(view.player()->name(), "Player");
  ASSERT_NE(view.playerModel(), nullptr);
  EXPECT_EQ(view.playerModel()->name(), "PlayerModel");
  EXPECT_EQ(view.playerModel()->parent(), view.player());
  EXPECT_EQ(view.playerComponent()->GetModel(), &model);
  EXPECT_NE(view.GetRigidbody(), nullptr);
  for (const char* hidden :
       {"GoalDisp_UIPrefab", "Eff_Goal_001", "Eff_Victory_001", "PlayerArrow_UIPrefab",
        "NewChallenger_UIPrefab", "CharacterName_UIPrefab"}) {
    EXPECT_FALSE(Shown(hidden)) << hidden;
  }
}

TEST_F(CharacterViewTest, HeadChangesNeverStackMasks) {
  Build();
  SceneObject* neck = view.maskNode();
  ASSERT_NE(neck, nullptr);
  EXPECT_EQ(neck->parent()->name(), "Neck");  // the active one, not the hidden prop
  // The heads change without a frame in between, so old masks are still waiting for removal when
  // the live ones are counted. The last step returns to a head worn before.
  for (int id : {1, 2, 3, 2}) {
    view.ChangeHead(id);
    EXPECT_EQ(LiveChildren(neck).size(), 1u) << "after head " << id;
  }
  Frame();
  EXPECT_EQ(LiveChildren(neck), std::vector<std::string>{"Mask2"});
  EXPECT_EQ(neck->childCount(), 1u);
  // The mask keeps its own placement below the neck.
  EXPECT_FLOAT_EQ(neck->GetChild(0)->transform().localPosition().y, 0.2f);
  // The hidden prop has a node of the same name as the real mask node; a lookup by name alone
  // could dress the wrong one.
  EXPECT_EQ(view.playerModel()->Find("Props/MaskNode_Neck")->childCount(), 0u);
}

TEST_F(CharacterViewTest, AnUnknownHeadOrBodyKeepsTheLookWithOneErrorLine) {
  Build();
  view.ChangeHead(1);
  Frame();
  // Capturing starts after the valid head is on, so the log holds only what the two unknown ids
  // cause.
  engine::LogCapture log;
  view.ChangeHead(999);
  view.ChangeBodyMaterial(999);
  Frame();
  EXPECT_EQ(LiveChildren(view.maskNode()), std::vector<std::string>{"Mask1"});
  EXPECT_EQ(CountLines(log, "999"), 2);
  // Together with the count above, this shows that the two failed changes log one line each and
  // nothing else.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(CharacterViewTest, FlagImagesShowOnlyTheFlagOfTheId) {
  Build();
  const std::string flags = "CharacterName_UIPrefab/Canvas/Icon_Flags_UIPrefab/Canvas/Flags/";
  // Images run from 1 to 16. The ids 0, 17 and -3 match none and must leave all sixteen hidden,
  // and 17 comes right after 16, so the previous flag has to be cleared.
  for (int id : {0, 1, 7, 16, 17, -3}) {
    view.SetActiveFlagID(id);
    for (int k = 1; k <= 16; ++k) {
      char name[32];
      // Pads the number to three digits, so 7 gives Image_Flag_007.
      std::snprintf(name, sizeof name, "Image_Flag_%03d", k);
      EXPECT_EQ(Shown(flags + name), k == id) << "flag id " << id << ", image " << k;
    }
  }
}

TEST_F(CharacterViewTest, RankLabelsShowOneLabelOrTheEmptyHolder) {
  Build();
  const char* labels[5] = {"1st", "2nd", "3rd", "4th", "5th"};
  // Ranks count from zero: rank 0 shows "1st" and rank 4 shows "5th". Ranks 5 and -1 match no
  // label, yet the holder itself is still shown.
  for (int rank : {0, 1, 2, 3, 4, 5, -1}) {
    view.DispOnGoalRank(rank);
    EXPECT_TRUE(Shown("GoalDisp_UIPrefab")) << rank;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Shown(std::string("GoalDisp_UIPrefab/Canvas/") + labels[i]), i == rank)
          << "rank " << rank << ", label " << labels[i];
    }
  }
  view.DispOffGoalRank();
  EXPECT_FALSE(Shown("GoalDisp_UIPrefab"));
}

TEST_F(CharacterViewTest, DeleteTwiceIsHarmlessAndCreateBuildsAfresh) {
  Build();
  // A handle, unlike a pointer, can still be asked about after the object is gone: Resolve then
  // gives null.
  const engine::ObjectHandle first = view.player()->handle();
  view.Delete();
  view.Delete();
  // The view forgets its parts at once, before any frame has removed the objects.
  EXPECT_EQ(view.player(), nullptr);
  EXPECT_EQ(view.GetRigidbody(), nullptr);
  EXPECT_EQ(view.maskNode(), nullptr);
  view.ChangeHead(1);  // nothing left to dress
  view.SetActiveFlagID(1);
  Frame();
  EXPECT_EQ(world.Resolve(first), nullptr);
  Build();
  ASSERT_NE(view.player(), nullptr);
  // A fresh handle means the old one cannot come to stand for the new racer.
  EXPECT_NE(view.player()->handle(), first);
  EXPECT_NE(view.GetRigidbody(), nullptr);
}

TEST_F(CharacterViewTest, SetupModelShowsOrHidesTheRacerAtOnce) {
  // Set before the view exists, so the setup has to apply the state the model already holds and
  // not only later changes.
  model.SetActive(false);
  Build();
  EXPECT_FALSE(view.player()->activeSelf());
  // No frame runs before the check: the change reaches the view within the call.
  model.SetActive(true);
  EXPECT_TRUE(view.player()->activeSelf());
}

// Changes the model only, never the view, and runs no frame, so each result must come directly
// from a bound callback.
TEST_F(CharacterViewTest, ModelCallbacksReachTheView) {
  Build();
  model.SetHeadPrefabId(3);
  model.SetFlagId(4);
  model.SetActiveNameText(true);
  EXPECT_EQ(LiveChildren(view.maskNode()), std::vector<std::string>{"Mask3"});
  EXPECT_TRUE(
      Shown("CharacterName_UIPrefab/Canvas/Icon_Flags_UIPrefab/Canvas/Flags/Image_Flag_004"));
  EXPECT_TRUE(Shown("CharacterName_UIPrefab"));
  EXPECT_EQ(model.DelegateSetActiveArrow, nullptr) << "the arrow is the player's alone";
  model.DispOnGoalEffect();
  EXPECT_TRUE(Shown("Eff_Goal_001"));
  model.DelegateSetLayer(IngameCharacterModel::LAYER_SLIDING_RACER);
  EXPECT_EQ(view.player()->layer(), IngameCharacterModel::LAYER_SLIDING_RACER);
  EXPECT_EQ(Part("GameObject")->layer(), 11) << "children keep their layers";
}

// The MissingParts racer lacks NewChallenger_UIPrefab. That must cost one error line, and the
// other parts must keep working.
TEST(CharacterViewMissingParts, AMissingChildIsNamedOnceAndTheViewWorksWithoutIt) {
  GameContext::clock().Reset();
  RegisterGameComponents();
  ModelManager::initialize();
  {
    engine::World world;
    engine::PhysicsWorld::Of(world);
    const std::string root = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(SLIDERUN_FIXTURES_DIR) + "/MissingParts");
    IngameCharacterModel model;
    NPCView view(world);
    {
      engine::LogCapture log;
      UtillityCharacterController::CreateView(model, view);
      UtillityCharacterController::SetupModel(model, view);
      // The quotes are part of the search text, so only a line that names exactly this child is
      // counted.
      EXPECT_EQ(CountLines(log, "\"NewChallenger_UIPrefab\""), 1);
    }
    ASSERT_NE(view.player(), nullptr);
    // Addresses the missing part itself; the call must pass without effect.
    view.SetActiveNewCommer(true);
    model.SetFlagId(2);
    EXPECT_TRUE(view.player()
                    ->Find("CharacterName_UIPrefab/Canvas/Icon_Flags_UIPrefab/Canvas/Flags/"
                           "Image_Flag_002")
                    ->activeSelf());
    view.Delete();
    world.RunFrame(0);
    engine::Resources::SetRoot(root);
  }
  ModelManager::reset();
}

}  // namespace

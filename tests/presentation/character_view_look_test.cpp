// The racer view's look over the fixture templates: which renderers take the tights, the shadow
// setting across costume changes, and a broken animation controller.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "data/body_prefab_model.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "presentation/npc_view.h"
#include "presentation/utillity_character_controller.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "test_support.h"
#include "util/game_context.h"

namespace {

using engine::SceneObject;

// Fixture that builds a racer from the fixture templates and reads the mesh renderers below it.
// The constructor initialises ModelManager before Build switches to the fixture resources, so the
// catalogues are not read from the fixtures.
class CharacterViewLookTest : public ::testing::Test {
 protected:
  CharacterViewLookTest() {
    GameContext::clock().Reset();
    RegisterGameComponents();
    ModelManager::initialize();
    engine::PhysicsWorld::Of(world);
  }
  ~CharacterViewLookTest() override {
    // Delete only marks the racer's objects. The zero-length frame then lets the world remove them
    // while the fixture resources and ModelManager are still in place, so these steps keep their
    // order.
    view.Delete();
    world.RunFrame(0);
    fixtures.reset();
    ModelManager::reset();
  }
  // Called by each test before it uses the view. A non-empty root moves the resource root to that
  // folder below the fixtures directory; the switch has to come before CreateView, which loads
  // from it.
  void Build(const std::string& root = "") {
    fixtures.emplace();
    if (!root.empty()) engine::Resources::SetRoot(std::string(SLIDERUN_FIXTURES_DIR) + "/" + root);
    UtillityCharacterController::CreateView(model, view);
    UtillityCharacterController::SetupModel(model, view);
  }
  // The path is relative to the body, not to the racer's root. Gives null if either the object or
  // its renderer is missing.
  engine::MeshRenderer* Renderer(const std::string& path) const {
    SceneObject* o = view.playerModel()->Find(path);
    return o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
  }
  // Starts from the racer's root, so the renderers of the body and of the masks hung on it are
  // both found.
  std::vector<engine::MeshRenderer*> AllRenderers() const {
    std::vector<engine::MeshRenderer*> out;
    view.player()->GetComponentsInChildren(out, true);
    return out;
  }

  std::optional<test::FixtureResources> fixtures;
  engine::World world;
  IngameCharacterModel model;
  NPCView view{world};
};

// Two direct children with "body" in different case and position must be dressed. Shoes lacks the
// word, and Body_Inner has it but lies two levels down under Armature/Hips, so both must stay as
// they were.
TEST_F(CharacterViewLookTest, TightsGoOnlyOnDirectChildrenNamedBody) {
  Build();
  const auto before = Renderer("Shoes")->materials();
  view.ChangeBodyMaterial(3);
  const auto tights =
      engine::LoadMaterial(world, ModelManager::BodyPrefabModel().GetEntity(3)->MaterialPath());
  // Rules out a match that would only mean both sides had received a fallback material.
  ASSERT_FALSE(tights->fallback);
  for (const char* dressed : {"Body_Mesh", "TIGHTS_BODY"}) {
    ASSERT_EQ(Renderer(dressed)->materials().size(), 1u) << dressed;
    EXPECT_EQ(Renderer(dressed)->materials()[0], tights) << dressed;
  }
  EXPECT_EQ(Renderer("Shoes")->materials(), before);
  EXPECT_TRUE(Renderer("Armature/Hips/Body_Inner")->materials().empty()) << "deeper: not tights";
}

// Each ChangeHead brings renderers that did not exist when shadows were switched off, so the view
// has to remember the setting and apply it to every new mask.
TEST_F(CharacterViewLookTest, NoShadowsStaysSoAcrossHeadAndBodyChanges) {
  Build();
  view.SetShadowActive(false);
  view.ChangeHead(2);
  view.ChangeBodyMaterial(4);
  view.ChangeHead(3);
  // A lower bound, because no frame has run since the head changes and replaced masks may still
  // hang below the racer.
  ASSERT_GE(AllRenderers().size(), 7u);  // five body parts and the new mask's two
  for (engine::MeshRenderer* r : AllRenderers()) {
    // A replaced mask waiting for removal is no longer part of the look, so its setting does not
    // matter.
    if (r->gameObject().isDestroying()) continue;
    EXPECT_FALSE(r->castShadows()) << r->gameObject().Path();
  }
  view.SetShadowActive(true);
  for (engine::MeshRenderer* r : AllRenderers())
    EXPECT_TRUE(r->castShadows()) << r->gameObject().Path();
}

}  // namespace

#include <gtest/gtest.h>

#include "app/game_components.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "presentation/npc_view.h"
#include "presentation/utillity_character_controller.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"

namespace {

// Uses the MissingParts fixtures, whose controller is expected to fail to load. The view must
// still be built, accept animation calls and run frames without disturbing the skeleton.
TEST(CharacterViewAnimator, AMalformedControllerIsLoggedAndTheBodyKeepsItsPose) {
  GameContext::clock().Reset();
  RegisterGameComponents();
  ModelManager::initialize();
  {
    // The inner scope destroys the view, the model and the world before ModelManager is reset
    // below.
    engine::World world;
    engine::PhysicsWorld::Of(world);
    // The resource root is shared by the whole process, so it is saved here and put back at the
    // end for the tests that follow.
    const std::string root = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(SLIDERUN_FIXTURES_DIR) + "/MissingParts");
    IngameCharacterModel model;
    NPCView view(world);
    // Capturing starts before the view is created, so an error logged during either build step is
    // caught.
    engine::LogCapture log;
    UtillityCharacterController::CreateView(model, view);
    UtillityCharacterController::SetupModel(model, view);
    bool named = false;
    for (const auto& line : log.Lines()) {
      // The |= keeps an earlier match. Other error lines are allowed, since this test only asks
      // that the controller's path is named.
      named |= line.level == engine::LogLevel::Error &&
               line.message.find("Prefab/Player/AC_Character") != std::string::npos;
    }
    EXPECT_TRUE(named);
    ASSERT_NE(view.animator(), nullptr);
    model.ExecSliding();  // triggers and parameters go nowhere
    model.ExceRun();
    for (int i = 0; i < 10; ++i) world.RunFrame(engine::Time::kHeadlessDeltaTime);
    const engine::SceneObject* hips = view.playerModel()->Find("Armature/Hips");
    // The rest pose is deliberately not the identity: 0.7 up the y axis and turned 5 degrees about
    // z. Both an applied animation and a reset to zero would therefore show.
    EXPECT_NEAR(glm::length(hips->transform().localPosition() - engine::Vec3(0, 0.7f, 0)), 0, 1e-5);
    EXPECT_NEAR(hips->transform().localEulerAngles().z, 5, 1e-3);
    view.Delete();
    world.RunFrame(0);
    engine::Resources::SetRoot(root);
  }
  ModelManager::reset();
}

}  // namespace

#include <gtest/gtest.h>

#include "app/game_components.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics_world.h"
#include "presentation/npc_view.h"
#include "presentation/utillity_character_controller.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "test_support.h"
#include "util/game_context.h"

namespace {

// Runs the racer through a chain of animation triggers and checks the wave after each one.
TEST(CharacterViewEffects, TheSlidingWavePlaysExactlyWhileTheTriggerIsSlidingLoop) {
  GameContext::clock().Reset();
  RegisterGameComponents();
  ModelManager::initialize();
  {
    engine::World world;
    engine::PhysicsWorld::Of(world);
    test::FixtureResources fixtures;
    IngameCharacterModel model;
    NPCView view(world);
    UtillityCharacterController::CreateView(model, view);
    UtillityCharacterController::SetupModel(model, view);
    auto* wave = view.player()->Find("Eff_Wave_001")->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(wave->isPlaying()) << "stopped when the racer is built";
    struct Step {
      const char* trigger;
      bool playing;
    };
    // Sliding_Loop comes twice to show that the wave starts again after stopping. It is left once
    // through Sliding_Return and once straight to Slip_Loop, another loop that must not keep the
    // wave going.
    for (const Step& s :
         {Step{"Run", false}, Step{"Sliding_Loop", true}, Step{"Sliding_Return", false},
          Step{"Sliding_Loop", true}, Step{"Slip_Loop", false}, Step{"Wait", false}}) {
      model.ChangeAnimation(s.trigger);
      // The check follows a full frame, so it holds whether the wave reacts in the call or during
      // the update.
      world.RunFrame(engine::Time::kHeadlessDeltaTime);
      EXPECT_EQ(wave->isPlaying(), s.playing) << s.trigger;
    }
    view.Delete();
    world.RunFrame(0);
  }
  ModelManager::reset();
}

}  // namespace

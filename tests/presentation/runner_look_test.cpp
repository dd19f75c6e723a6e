// The shipped runner drawn offscreen: racers built through the game's views from the real
// racer template, body model, masks and tights. Checks that the tights colour reaches the
// screen and follows a body change; with SLIDERUN_SCREENSHOT_DIR set it also writes a gallery
// of runners in several masks, tights and poses (docs/screenshots/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "data/body_prefab_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "presentation/npc_view.h"
#include "presentation/utillity_character_controller.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "support/gl_test_context.h"
#include "support/shipped_catalogue.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;

struct Runner {
  int head;
  int body;
  const char* trigger;
  // Goes to the animator as its sliding parameter; the gallery of poses uses 0, 1 and 2 to get
  // different slides from one trigger.
  int slidingType = 0;
};

// Cases call Open, Stage, Dress and Draw in that order. The GL context is made in Open and not in
// SetUp, so a case can skip when there is none.
class RunnerLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::clock().Reset();
    RegisterGameComponents();
    ModelManager::initialize();
  }
  // The offscreen picture; false (and the test skips) without a GL context.
  bool Open(int width, int height) {
    width_ = width;
    height_ = height;
    context_ = std::make_unique<test::GlTestContext>(width_, height_);
    if (!context_->ok()) return false;
    renderer_ = std::make_unique<engine::RenderSystem>();
    if (!renderer_->Init(width_, height_)) return false;
    // A scale that adapted itself could change the rendered resolution between runs, and with it
    // the pixels that are measured.
    renderer_->SetAutoRenderScale(false);
    return true;
  }
  // Deleting the views marks their racers, and the empty frame removes them. After that the views
  // and the models bound to those racers can go, and the shared tables last.
  void TearDown() override {
    for (auto& v : views_) v->Delete();
    world_.RunFrame(0);
    views_.clear();
    models_.clear();
    ModelManager::reset();
  }
  // The template is a local that ends with this call, so the object made from it must not depend
  // on it later.
  void Add(const nlohmann::json& node) {
    engine::Template tmpl;
    tmpl.root = node;
    tmpl.path = "runner scene";
    world_.Instantiate(&tmpl);
  }
  void Stage(const Vec3& camera, const Vec3& euler) {
    Add({{"name", "Main Camera"},
         {"transform",
          {{"position", {camera.x, camera.y, camera.z}},
           {"rotation", {euler.x, euler.y, euler.z}}}},
         {"components",
          {{{"type", "Camera"},
            {"fov", 30},
            {"skyTop", {0.45, 0.7, 1}},
            {"skyBottom", {0.9, 0.95, 1}}}}}});
    Add({{"name", "Light"},
         {"transform", {{"rotation", {50, -30, 0}}}},
         {"components", {{{"type", "Light"}, {"shadows", true}}}}});
    Add({{"name", "Floor"},
         {"components",
          {{{"type", "MeshRenderer"},
            {"primitive", "plane"},
            {"size", {30, 1, 30}},
            {"materials", {"Material/Characters/body/Body009_Tights"}}}}}});
  }
  // A racer built the way the race builds it, standing at `at` and facing the camera (-Z).
  CharacterView& Dress(const Runner& r, const Vec3& at) {
    // Model and view live on the heap behind unique pointers, so the returned view stays valid
    // while later calls make the vectors grow. The two local references point into the vectors and
    // hold just until the next call.
    auto& model = models_.emplace_back(std::make_unique<IngameCharacterModel>());
    auto& view = views_.emplace_back(std::make_unique<NPCView>(world_));
    // The order counts: the racer is built, then the model is tied to it, and the ids are set last
    // so that setting them changes what the racer wears.
    UtillityCharacterController::CreateView(*model, *view);
    UtillityCharacterController::SetupModel(*model, *view);
    model->SetHeadPrefabId(r.head);
    model->SetBodyPrefabId(r.body);
    view->player()->transform().SetPosition(at);
    view->player()->transform().SetRotation(engine::Yaw(180));
    model->IsExecFixedUpdate = false;  // stands as placed, like the podium characters
    // Set before the trigger, so that a slide starting from the trigger already finds its variant.
    view->SetAnimatorSlidingType("Sliding_Type", r.slidingType);
    view->SetAnimatorTrigger(r.trigger);
    return *view;
  }
  test::Image Draw(float seconds) {
    // Runs 30 frames per second asked for, cut to a whole number: 0.5 gives 15, 0.4 gives 12 and
    // 0.1 gives 3. A second call carries on from the pose where the first one stopped, and a
    // single picture is taken at the end.
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      world_.RunFrame(engine::Time::kHeadlessDeltaTime);
    }
    renderer_->Render(world_);
    return test::Capture(*renderer_);
  }
  void Keep(const test::Image& image, const std::string& name) {
    // Without the variable nothing is written, so the colour case can call this on every run.
    if (const char* dir = std::getenv("SLIDERUN_SCREENSHOT_DIR")) {
      image.WritePng(std::string(dir) + "/" + name + ".png");
    }
  }
  // Share of the pixels of a box near `color`.
  static float Share(const test::Image& image, int x0, int y0, int x1, int y1,
                     const engine::ColorRGBA& color) {
    // The box is half open: `x1` and `y1` themselves are not counted.
    int near = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const engine::Vec4 c = image.At(x, y);
        ++all;
        // Lit toon surfaces keep their hue: compare the colour's direction, not its brightness.
        const Vec3 a = engine::Normalize(Vec3(c.r, c.g, c.b));
        const Vec3 b = engine::Normalize(Vec3(color.r, color.g, color.b));
        // The dot product of two unit vectors is the cosine of their angle, and 0.985 allows about
        // ten degrees. The sum above 0.3 leaves out nearly black pixels, whose hue is mostly
        // rounding. The comparison adds 0 or 1.
        near += glm::dot(a, b) > 0.985f && c.r + c.g + c.b > 0.3f;
      }
    }
    // An empty box gives 0 and no division by zero.
    return all ? static_cast<float>(near) / all : 0;
  }

  int width_ = 0;
  int height_ = 0;
  // Declared before the renderer and so destroyed after it: GL objects can be released only while
  // their context exists.
  std::unique_ptr<test::GlTestContext> context_;
  engine::World world_;
  std::unique_ptr<engine::RenderSystem> renderer_;
  std::vector<std::unique_ptr<IngameCharacterModel>> models_;
  std::vector<std::unique_ptr<CharacterView>> views_;
};

// Takes the expected colour from the table row and material the game itself uses, so a new palette
// needs no change here. `bodyId` must have a row in the table.
engine::ColorRGBA TightsColor(engine::World& world, int bodyId) {
  const BodyPrefabEntity* row = ModelManager::BodyPrefabModel().GetEntity(bodyId);
  return engine::LoadMaterial(world, row->MaterialPath())->color;
}

TEST_F(RunnerLookTest, TheTightsColourCoversTheBodyAndFollowsABodyChange) {
  if (!Open(200, 300)) GTEST_SKIP() << "no offscreen GL context";
  Stage({0, 1.0f, -4.2f}, {4, 0, 0});
  CharacterView& runner = Dress({1, 2, "Wait"}, {0, 0, 0});
  // The torso sits in the middle of the picture, below the mask.
  const int x0 = width_ * 2 / 5, x1 = width_ * 3 / 5, y0 = height_ * 9 / 20, y1 = height_ * 11 / 20;
  // At 200 x 300 the box spans 80 to 119 across and 135 to 164 down, 1200 pixels. A share above
  // 0.3 asks for more than 360 of them in the hue of the tights.
  test::Image blue = Draw(0.5f);
  Keep(blue, "runner_wait");
  EXPECT_GT(Share(blue, x0, y0, x1, y1, TightsColor(world_, 2)), 0.3f);
  // Changes the living racer without building it again. The old hue must fall below 60 of the 1200
  // pixels and the new one must rise, so a body left half changed fails.
  runner.ChangeBodyMaterial(4);
  test::Image green = Draw(0.1f);
  EXPECT_LT(Share(green, x0, y0, x1, y1, TightsColor(world_, 2)), 0.05f);
  EXPECT_GT(Share(green, x0, y0, x1, y1, TightsColor(world_, 4)), 0.3f);
}

TEST_F(RunnerLookTest, Gallery) {
  // The galleries only write pictures and compare nothing, so without a target directory they skip
  // before a GL context is opened.
  if (!std::getenv("SLIDERUN_SCREENSHOT_DIR")) GTEST_SKIP() << "set SLIDERUN_SCREENSHOT_DIR";
  if (!Open(960, 400)) GTEST_SKIP() << "no offscreen GL context";
  Stage({0, 1.1f, -7.5f}, {5, 0, 0});
  const std::vector<Runner> line = {{1, 1, "Wait"}, {3, 8, "Run"},   {5, 6, "Win"},
                                    {10, 2, "Run"}, {16, 9, "Wait"}, {24, 5, "Loss"}};
  for (size_t i = 0; i < line.size(); ++i) {
    // Subtracting 2.5 centres the six runners on x 0: the first stands at -2.625 and the last at
    // 2.625.
    Dress(line[i], {(static_cast<float>(i) - 2.5f) * 1.05f, 0, 0});
  }
  Keep(Draw(0.4f), "runners_masks_and_tights");
}

TEST_F(RunnerLookTest, GalleryOfMasks) {
  if (!std::getenv("SLIDERUN_SCREENSHOT_DIR")) GTEST_SKIP() << "set SLIDERUN_SCREENSHOT_DIR";
  if (!Open(1200, 560)) GTEST_SKIP() << "no offscreen GL context";
  Stage({0, 4.2f, -8.8f}, {22, 0, 0});
  for (const int id : test::ShippedIds("HeadPrefabList")) {
    // Ids count from 1 and fill rows of twelve, so id 12 is row 0, column 11, and id 13 is row 1,
    // column 0.
    const int row = (id - 1) / 12, col = (id - 1) % 12;
    // The tights repeat every ten ids: id 10 wears body 10 and id 11 wears body 1. Each row
    // further back shifts left by 0.36, half the spacing of 0.72, so its masks show between those
    // in front; id 13 stands at x -4.32, z 1.1.
    Dress({id, 1 + (id - 1) % 10, "Wait"},
          {(col - 5.5f) * 0.72f - row * 0.36f, 0, row * 1.5f - 0.4f});
  }
  Keep(Draw(0.4f), "masks_all");
}

TEST_F(RunnerLookTest, GalleryOfPoses) {
  if (!std::getenv("SLIDERUN_SCREENSHOT_DIR")) GTEST_SKIP() << "set SLIDERUN_SCREENSHOT_DIR";
  if (!Open(960, 400)) GTEST_SKIP() << "no offscreen GL context";
  // The yaw of 70 looks mostly along +X, while the racers face -Z and stand from z -3 to 3, so the
  // poses are seen nearly in profile.
  Stage({-6.5f, 1.4f, -2.5f}, {8, 70, 0});
  const std::vector<Runner> poses = {{2, 3, "Sliding_Loop", 0},
                                     {7, 4, "Sliding_Loop", 1},
                                     {12, 7, "Sliding_Loop", 2},
                                     {20, 10, "Fall"},
                                     {9, 1, "Run"}};
  for (size_t i = 0; i < poses.size(); ++i) {
    Dress(poses[i], {0, 0, (static_cast<float>(i) - 2) * 1.5f});
  }
  Keep(Draw(0.4f), "runner_poses");
}

}  // namespace

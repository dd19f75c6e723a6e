// The race camera's lens: the shipped camera template, following a runner in the race pose, shows
// the course far ahead and both floor edges on portrait, tall and landscape screens; the title and
// goal poses, and a camera with nothing to follow, keep the template's own lens.
#include "presentation/camera_framing.h"

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "presentation/link_postion.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "support/build_paths.h"
#include "util/game_context.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class CameraFramingTest : public ::testing::Test {
 protected:
  CameraFramingTest() : previousRoot_(engine::Resources::Root()) {
    engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
    engine::ComponentRegistry::Register<LinkPostion>("LinkPostion");
    engine::ComponentRegistry::Register<CameraFraming>("CameraFraming");
    GameContext::clock().Reset();
    ModelManager::initialize();
    object = world.Instantiate("Prefab/Scene/MainCamera");
    camera = object ? object->GetComponent<engine::Camera>() : nullptr;
    link = object ? object->GetComponent<LinkPostion>() : nullptr;
    runner = world.CreateObject("Player");
    // A runner at the origin heading along -X, the courses' forward.
    ModelManager::IngamePlayerModel().DelayRotateY = -90;
  }
  ~CameraFramingTest() override {
    ModelManager::reset();
    engine::Resources::SetRoot(previousRoot_);
  }
  void Frame() { world.RunFrame(engine::Time::kHeadlessDeltaTime); }

  std::string previousRoot_;
  engine::World world;
  engine::SceneObject* object = nullptr;
  engine::Camera* camera = nullptr;
  LinkPostion* link = nullptr;
  engine::SceneObject* runner = nullptr;
};

bool OnScreen(const Vec3& s, const Vec2& size) {
  return s.z > 0 && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;
}

TEST_F(CameraFramingTest, OnlyTheRacePoseFollowingARunnerWidensTheLens) {
  ASSERT_TRUE(camera && link);
  const float ownFov = camera->fov, ownNear = camera->nearClip;
  IngameCameraModel& pose = ModelManager::IngameCameraModel();
  Frame();
  EXPECT_FLOAT_EQ(camera->fov, ownFov) << "nothing to follow (matching, title)";
  link->SetTarget(runner);
  pose.Startup();
  Frame();
  EXPECT_GT(camera->fov, ownFov + 20) << "countdown and race";
  EXPECT_GT(camera->nearClip, 1.0f);
  pose.ExecGoalCameraMotion();
  pose.Update();
  Frame();
  EXPECT_FLOAT_EQ(camera->fov, ownFov) << "goal";
  pose.TitleMode();
  Frame();
  EXPECT_FLOAT_EQ(camera->fov, ownFov) << "title";
  EXPECT_FLOAT_EQ(camera->nearClip, ownNear);
}

// On a straight the course is 12 m wide (z -6..6) and runs along -X from the runner at x = 0.
TEST_F(CameraFramingTest, TheRaceLensShowsTheCourseFarAheadOnEveryScreen) {
  ASSERT_TRUE(camera && link);
  link->SetTarget(runner);
  ModelManager::IngameCameraModel().Startup();
  Frame();
  struct Case {
    Vec2 screen;
    float edgesFrom;  // metres ahead from which both floor edges are in view
  };
  for (const Case& c : {Case{{720, 1280}, 14}, Case{{1080, 1920}, 14}, Case{{1080, 2400}, 18},
                        Case{{1280, 720}, 4}}) {
    const auto at = [&](float ahead, float side, float up = 0) {
      return camera->WorldToScreenPoint(Vec3(-ahead, up, side), c.screen);
    };
    const std::string name =
        std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
    EXPECT_TRUE(OnScreen(at(0, 0, 1), c.screen)) << name << ": the runner";
    for (float ahead : {10.0f, 20.0f, 30.0f, 40.0f}) {
      EXPECT_TRUE(OnScreen(at(ahead, 0, 0.9f), c.screen))
          << name << ": a rival " << ahead << " m on";
    }
    EXPECT_TRUE(OnScreen(at(c.edgesFrom, -6), c.screen)) << name << ": left edge";
    EXPECT_TRUE(OnScreen(at(c.edgesFrom, 6), c.screen)) << name << ": right edge";
    // The near plane cuts nothing of the floor: at the screen's bottom edge it lies beyond it.
    const Vec3 eye = camera->gameObject().transform().position();
    const Vec3 bottom = camera->ScreenToWorldPoint(Vec2(c.screen.x / 2, 0), 1, c.screen);
    const float floorDepth =
        eye.y / (eye.y - bottom.y);  // along the view, where the ray meets y = 0
    EXPECT_GT(floorDepth, camera->nearClip + 0.5f) << name << ": the floor at the bottom edge";
    // Not a fish-eye: the runner still stands a sixth of the screen tall or more.
    EXPECT_GT(at(0, 0, 1.7f).y - at(0, 0, 0).y, c.screen.y / 6) << name;
  }
}

}  // namespace

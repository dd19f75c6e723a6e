// The camera link and the billboard: where the main camera and the labels over racers end up.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "presentation/bill_board_component.h"
#include "presentation/link_postion.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;

// Compares by distance with a fixed tolerance. For angles this means 0 and 360 degrees do not
// match, though they are the same turn.
bool Near(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-4f;
}

class CameraLinkTest : public ::testing::Test {
 protected:
  // The clock and the models are global, so each test sets them afresh before it touches the
  // camera.
  CameraLinkTest() {
    GameContext::clock().Reset();
    ModelManager::initialize();
    camera = world.CreateObject("Main Camera");
    link = camera->AddComponent<LinkPostion>();
    target = world.CreateObject("Player");
  }
  // This body runs before the members are destroyed, so the world and its components outlast the
  // models.
  ~CameraLinkTest() override { ModelManager::reset(); }

  engine::World world;
  engine::SceneObject* camera = nullptr;
  LinkPostion* link = nullptr;
  engine::SceneObject* target = nullptr;
};

TEST_F(CameraLinkTest, WithoutATargetTheCameraStaysWhereItIs) {
  camera->transform().SetPosition({1, 2, 3});
  camera->transform().SetRotation(engine::EulerDegrees(10, 20, 0));
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  // Called directly as well as through the frame, so neither way moves a camera without a target.
  link->UpdateTransform();
  EXPECT_TRUE(Near(camera->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(camera->transform().eulerAngles(), {10, 20, 0}));
}

// The offset is turned about the vertical axis by the delayed yaw plus 90, then added to the
// target's position. At yaw 0, (2, 3, -5) becomes (-5, 3, -2), which puts the camera at (5, 4, 2).
TEST_F(CameraLinkTest, TheCameraSitsAtTheOffsetInTheFrameOfThePlayersDelayedHeading) {
  IngameCameraModel& cam = ModelManager::IngameCameraModel();
  cam.TargetPosOffset = {2, 3, -5};
  cam.CameraRot = {20, 0, 0};
  target->transform().SetPosition({10, 1, 4});
  target->transform().SetRotation(engine::Yaw(33));  // the target's own turn does not count
  link->SetTarget(target);
  struct Case {
    float delayedYaw;
    Vec3 offsetInWorld;  // the offset turned by delayedYaw + 90 degrees
  };
  for (const Case& c : {Case{-90, {2, 3, -5}}, Case{0, {-5, 3, -2}}, Case{90, {-2, 3, 5}}}) {
    ModelManager::IngamePlayerModel().DelayRotateY = c.delayedYaw;
    world.RunFrame(engine::Time::kHeadlessDeltaTime);
    EXPECT_TRUE(Near(camera->transform().position(), Vec3(10, 1, 4) + c.offsetInWorld))
        << "yaw " << c.delayedYaw;
    // The pitch applies first and the yaw second. Swapped, the tilt would be about the world's X
    // axis instead of the camera's own.
    const Vec3 expectedForward = engine::EulerDegrees(0, c.delayedYaw + 90, 0) *
                                 (engine::EulerDegrees(20, 0, 0) * engine::kForward);
    EXPECT_TRUE(Near(camera->transform().forward(), expectedForward)) << "yaw " << c.delayedYaw;
  }
  // A target that is gone leaves the camera in its last place.
  const Vec3 last = camera->transform().position();
  world.Destroy(target);
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  // The link reports null for a destroyed target, so no stale pointer is followed.
  EXPECT_EQ(link->Target(), nullptr);
  EXPECT_TRUE(Near(camera->transform().position(), last));
}

// From camera to label is (3, 4, 27). Dropping z leaves (3, 4, 0), of length 5, so the label must
// face (0.6, 0.8, 0).
TEST_F(CameraLinkTest, ABillboardFacesAwayFromTheCameraIgnoringDepth) {
  camera->transform().SetPosition({1, 1, -20});
  engine::SceneObject* label = world.CreateObject("Label");
  label->AddComponent<BillBoardComponent>();
  label->transform().SetPosition({4, 5, 7});
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_TRUE(Near(label->transform().forward(), engine::Normalize(Vec3(3, 4, 0))));
}

}  // namespace

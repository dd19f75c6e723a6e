#include "race/ingame_camera_model.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;

void NextFrame() {
  GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
}

TEST(IngameCameraModel, PresetsSetThePoseAndStopAnyBlend) {
  IngameCameraModel camera;
  EXPECT_EQ(camera.TargetPosOffset, Vec3(4, 4, 0));
  EXPECT_EQ(camera.CameraRot, Vec3(35, -90, 0));

  camera.ExecGoalCameraMotion();
  camera.TitleMode();
  EXPECT_FALSE(camera.execMotion);
  EXPECT_EQ(camera.TargetPosOffset, Vec3(6.5f, 7.3f, 0));
  EXPECT_EQ(camera.CameraRot, Vec3(38, -90, 0));
  NextFrame();
  camera.Update();
  EXPECT_EQ(camera.TargetPosOffset, Vec3(6.5f, 7.3f, 0)) << "a stopped blend moves nothing";

  camera.Startup();
  EXPECT_EQ(camera.TargetPosOffset, Vec3(4, 4, 0));
  EXPECT_EQ(camera.CameraRot, Vec3(35, -90, 0));
  EXPECT_EQ(camera.currentTime, 0);
  EXPECT_EQ(camera.nextTime, 0);
}

TEST(IngameCameraModel, GoalMotionCutsToTheRunnersFrontAtTheFirstUpdate) {
  GameContext::clock().Reset();
  IngameCameraModel camera;
  camera.TitleMode();
  camera.ExecGoalCameraMotion();
  EXPECT_TRUE(camera.execMotion);
  EXPECT_EQ(camera.TargetPosOffset, Vec3(6.5f, 7.3f, 0)) << "nothing moves before Update";
  EXPECT_EQ(camera.prevPosOffset, Vec3(6.5f, 7.3f, 0));
  NextFrame();
  camera.Update();
  EXPECT_EQ(camera.TargetPosOffset, Vec3(-4.5f, 1.75f, 0));
  EXPECT_EQ(camera.CameraRot, Vec3(6, 90, 0));
  EXPECT_FALSE(camera.execMotion);
}

TEST(IngameCameraModel, TimedBlendInterpolatesTheAnglesAsNumbers) {
  GameContext::clock().Reset();
  IngameCameraModel camera;
  camera.ExecGoalCameraMotion();
  camera.nextTime = 4 * engine::Time::kHeadlessDeltaTime;  // a blend of four frames
  for (int i = 0; i < 2; ++i) {
    NextFrame();
    camera.Update();
  }
  EXPECT_TRUE(camera.execMotion);
  EXPECT_NEAR(camera.TargetPosOffset.x, -0.25f, 1e-4f);  // halfway from 4 to -4.5
  EXPECT_NEAR(camera.CameraRot.y, 0.0f, 1e-3f);          // -90 to 90 through 0, not round
  EXPECT_NEAR(camera.CameraRot.x, 20.5f, 1e-4f);
  for (int i = 0; i < 3; ++i) {
    NextFrame();
    camera.Update();
  }
  EXPECT_FALSE(camera.execMotion);
  EXPECT_EQ(camera.CameraRot, Vec3(6, 90, 0)) << "held at the end";
}

}  // namespace

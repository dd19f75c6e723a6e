/*
 * Drives one controller through a race's states by setting them on the shared ingame model, and
 * reads the resulting poses back from the shared camera model. No view or rendered frame is
 * inspected.
 */
#include <gtest/gtest.h>

#include "app/ingame_controller.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_game_touch_model.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;
using State = IngameModel::State;

TEST(IngameController, PhasesSetTheCameraPoseAndTheGoalCutsIn) {
  ModelManager::reset();
  GameContext::clock().Reset();
  IngameCameraModel& camera = ModelManager::IngameCameraModel();
  IngameModel& ingame = ModelManager::IngameModel();
  {
    // This scope destroys the controller, then the world it was built on, while the touch model
    // lives on for the call after it.
    engine::World world;
    IngameController controller(world);
    EXPECT_TRUE(ModelManager::IngameGameTouchModel().SetActiveDelegate)
        << "the touch controller is bound from construction";
    controller.createView();
    EXPECT_EQ(camera.TargetPosOffset, Vec3(6.5f, 7.3f, 0)) << "title pose";

    // Only the pose left after Playing is checked, not those of the two states before it.
    for (State s : {State::Loading, State::Start, State::Playing}) ingame.SetIngameState(s);
    EXPECT_EQ(camera.TargetPosOffset, Vec3(4, 4, 0)) << "race pose";

    ingame.SetIngameState(State::Goal);
    EXPECT_EQ(camera.TargetPosOffset, Vec3(4, 4, 0)) << "the cut waits for the frame";
    // Setting Goal alone leaves the race pose; one clock step and update() bring the cut.
    GameContext::clock().BeginFrame(engine::Time::kHeadlessDeltaTime);
    controller.update();
    EXPECT_EQ(camera.TargetPosOffset, Vec3(-4.5f, 1.75f, 0));
    EXPECT_EQ(camera.CameraRot, Vec3(6, 90, 0));

    ingame.SetIngameState(State::Result);
    ingame.SetIngameState(State::Evaluation);
    EXPECT_EQ(camera.CameraRot, Vec3(35, -90, 0));
    controller.deleteView();
  }
  ModelManager::IngameGameTouchModel().SetActive(false);  // the controller is gone: harmless
  ModelManager::reset();
}

}  // namespace

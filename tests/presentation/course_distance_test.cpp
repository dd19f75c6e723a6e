// The distance the race HUD ranks by: along the course to the goal line, not straight to the goal
// volume, so a racer just past the start of a U-shaped course is behind one on the home stretch.
#include "presentation/course_distance.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_world.h"
#include "support/nav_test_course.h"

namespace {

using engine::Vec3;

// A U: out along -X (z 0..10), round the turn at x -60..-50, home along +X (z 20..30) to the goal
// line at x = -10, its marker at x = -5. Floor tops at y = 0; the goal volume stands 40 m tall.
class CourseDistanceTest : public ::testing::Test {
 protected:
  CourseDistanceTest() {
    engine::SceneObject* stage = world.CreateObject("Stage");
    sliderun_test::AddFloor(world, stage, "FloorOut", {-25, 0, 5}, {50, 1, 10});
    sliderun_test::AddFloor(world, stage, "FloorTurn", {-55, 0, 15}, {10, 1, 30});
    sliderun_test::AddFloor(world, stage, "FloorHome", {-25, 0, 25}, {50, 1, 10});
    engine::SceneObject* goal = world.CreateObject("GoalCollider", stage);
    goal->transform().SetPosition({-10, 20, 25});
    goal->AddComponent<engine::BoxCollider>()->SetSize({1, 40, 10});
    EXPECT_TRUE(engine::NavMeshWorld::Of(world).BuildFromFloors(*stage));
  }
  engine::World world;
  const Vec3 marker{-5, 0, 25};
};

TEST_F(CourseDistanceTest, MeasuresAlongTheCourseToTheLine) {
  const CourseDistance course(world, marker);
  const float home = course.ToGoalLine({-40, 0, 25});
  const float out = course.ToGoalLine({-5, 0, 5});  // 5 m from the line as the crow flies
  EXPECT_NEAR(home, 30, 1.5f);
  EXPECT_GT(out, 90) << "out, round the turn and home";
  EXPECT_GT(out, home);
  // Side by side on the home stretch: the same distance left, whichever side of the lane.
  EXPECT_NEAR(course.ToGoalLine({-30, 0, 21.5f}), course.ToGoalLine({-30, 0, 28.5f}), 0.5f);
  // At the line and past it nothing is left; in the air above the course it is still measured.
  EXPECT_EQ(course.ToGoalLine({-9, 0, 25}), 0);
  EXPECT_NEAR(course.ToGoalLine({-20, 30, 25}), 10, 1.5f);
}

}  // namespace

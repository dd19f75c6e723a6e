/*
 * Checks how an agent plans paths over a navigation mesh and what it reports when there is no
 * mesh, no path or no full route. A test that needs a mesh calls WithCourse, which builds one and
 * runs a frame, and then SetDestination plans from where the agent stands. The results are read
 * back through status, corners and next position, which also change on a warp, a reset or the loss
 * of the course.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_mesh_world.h"
#include "support/nav_test_course.h"

namespace sliderun_test {
namespace {

using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::Vec3;

// The agent sits on a child of the runner, so the tests move it by moving the runner. The object
// pointers are borrowed from the world, and stage stays null until WithCourse runs.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  NavMeshAgentTest() {
    runner = world.CreateObject("Player");
    runner->transform().SetPosition({8, 0, 0});
    agent = world.CreateObject("GameObject", runner)->AddComponent<NavMeshAgent>();
  }
  void WithCourse() {
    stage = LCourse(world);
    stage->AddComponent<engine::NavMeshSurface>();
    world.RunFrame(engine::Time::kHeadlessDeltaTime);  // the surface builds before its first frame
  }
  engine::World world;
  engine::SceneObject* runner;
  engine::SceneObject* stage = nullptr;
  NavMeshAgent* agent;
};

TEST_F(NavMeshAgentTest, WithoutAMeshEveryPathIsInvalid) {
  EXPECT_FALSE(agent->SetDestination({-7, 0, 20}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Invalid);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(agent->corners().empty());
  Vec3 point;
  EXPECT_FALSE(agent->SamplePathPosition(1, point));
  EXPECT_FALSE(agent->Warp({0, 0, 0}));
  // With no mesh a reset leaves the status Invalid; on a course it gives Complete, as
  // WarpAndResetDropThePath shows.
  agent->ResetPath();
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Invalid);
}

TEST_F(NavMeshAgentTest, PlansFromWhereItsObjectIs) {
  WithCourse();
  ASSERT_TRUE(agent->SetDestination({-7, 0, 20}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  // The route bends, so it takes at least a start, a turn and an end.
  ASSERT_GE(agent->corners().size(), 3u);
  EXPECT_NEAR(agent->corners().front().x, 8, 0.01f);
  EXPECT_TRUE(agent->isOnNavMesh());

  runner->transform().SetPosition({0, 0.5f, 1});  // the racer ran on, a little above the floor
  ASSERT_TRUE(agent->SetDestination({-7, 0, 20}));
  EXPECT_NEAR(agent->corners().front().x, 0, 0.01f);
  EXPECT_NEAR(agent->corners().front().z, 1, 0.01f);
  EXPECT_NEAR(agent->nextPosition().y, 0, 0.2f);

  // A true result means some path was planned, not that the goal can be reached; the status tells
  // the two apart.
  EXPECT_TRUE(agent->SetDestination({20, 0, 20}));  // the island: as near as the course goes
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
  EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, OffTheMeshItKeepsTheLastPlaceItStoodOn) {
  WithCourse();
  ASSERT_TRUE(agent->SetDestination({-7, 0, 20}));
  // At 30 up no mesh is in reach, so the plan starts from (8, 0, 0), where the first call found
  // the agent.
  runner->transform().SetPosition({8, 30, 0});  // blown high into the air
  ASSERT_TRUE(agent->SetDestination({-7, 0, 20}));
  EXPECT_NEAR(agent->nextPosition().x, 8, 0.01f);
  EXPECT_NEAR(agent->nextPosition().y, 0, 0.2f);
}

TEST_F(NavMeshAgentTest, WarpAndResetDropThePath) {
  WithCourse();
  ASSERT_TRUE(agent->SetDestination({-7, 0, 20}));
  // Only the agent is warped. The runner stays at (8, 0, 0), so a next position with z = 10 can
  // only come from the warp.
  ASSERT_TRUE(agent->Warp({-7, 0, 10}));
  EXPECT_FALSE(agent->hasPath());
  // Complete does not imply a path: with the corners dropped, hasPath is the call to ask.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_NEAR(agent->nextPosition().z, 10, 0.01f);
  // It plans from where it was warped to until its object moves.
  ASSERT_TRUE(agent->SetDestination({-7, 0, 20}));
  EXPECT_NEAR(agent->corners().front().z, 10, 0.01f);
  EXPECT_EQ(agent->corners().size(), 2u);  // straight up the second strip

  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(agent->corners().empty());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  EXPECT_FALSE(agent->Warp({0, 0, 40}));  // nowhere near the mesh
}

TEST_F(NavMeshAgentTest, SamplesAPointTowardsTheNextCorner) {
  WithCourse();
  ASSERT_TRUE(agent->SetDestination({-7, 0, 20}));
  Vec3 point;
  ASSERT_TRUE(agent->SamplePathPosition(1, point));
  // The straight distance equals the 1 asked for because the first leg, from x = 8 towards the
  // bend near x = -4, is much longer than 1.
  EXPECT_NEAR(glm::length(point - agent->nextPosition()), 1, 0.05f);
  EXPECT_LT(point.x, 8);  // heading down the course, towards -X
  EXPECT_NEAR(point.y, 0, 0.2f);
  agent->ResetPath();
  EXPECT_FALSE(agent->SamplePathPosition(1, point));
}

TEST_F(NavMeshAgentTest, TheMeshGoesWithItsCourse) {
  WithCourse();
  ASSERT_TRUE(agent->SetDestination({-7, 0, 20}));
  world.Destroy(stage);
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  EXPECT_EQ(engine::NavMeshWorld::Of(world).navMesh(), nullptr);
  // Nothing was called on the agent since its plan succeeded; losing the mesh alone must void the
  // path it held.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Invalid);
  EXPECT_TRUE(agent->corners().empty());
}

TEST_F(NavMeshAgentTest, DisabledAgentPlansNothing) {
  WithCourse();
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->SetDestination({-7, 0, 20}));
  EXPECT_FALSE(agent->hasPath());
}

}  // namespace
}  // namespace sliderun_test

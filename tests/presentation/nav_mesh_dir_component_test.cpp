#include "presentation/nav_mesh_dir_component.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "support/nav_test_course.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;

// A racer root with its "GameObject" child on the small L course of the navigation tests.
class NavMeshDirTest : public ::testing::Test {
 protected:
  NavMeshDirTest() {
    GameContext::clock().Reset();
    sliderun_test::LCourse(world)->AddComponent<engine::NavMeshSurface>();
    racer = world.CreateObject("Player");
    racer->transform().SetPosition({8, 0, 0});
    child = world.CreateObject("GameObject", racer);
    agent = child->AddComponent<engine::NavMeshAgent>();
    agent->SetEnabled(false);  // the component enables it before its first frame
    dir = child->AddComponent<NavMeshDirComponent>();
    dir->DelegateGetTargetPos = [this] { return target; };
    dir->DelegateNavMeshDir = [this](const Vec3& d) { reported = d; };
  }
  // One frame; what direction, if any, was reported in it.
  std::optional<Vec3> Frame() {
    reported.reset();
    world.RunFrame(engine::Time::kHeadlessDeltaTime);
    return reported;
  }

  engine::World world;
  engine::SceneObject* racer;
  engine::SceneObject* child;
  engine::NavMeshAgent* agent;
  NavMeshDirComponent* dir;
  Vec3 target{-7, 0, 20};
  std::optional<Vec3> reported;
};

TEST_F(NavMeshDirTest, PointsFlatTowardsTheNextCornerAndKeepsToTheRacersOrigin) {
  const std::optional<Vec3> d = Frame();
  EXPECT_TRUE(agent->enabled());
  ASSERT_TRUE(d);
  // Along the strip towards the bend, flat and of unit length.
  EXPECT_LT(d->x, -0.9f);
  EXPECT_EQ(d->y, 0);
  EXPECT_NEAR(glm::length(*d), 1, 1e-5f);

  // Up the second strip the path turns towards +Z.
  racer->transform().SetPosition({-7, 0.4f, 6});
  const std::optional<Vec3> up = Frame();
  ASSERT_TRUE(up);
  EXPECT_GT(up->z, 0.9f);

  child->transform().SetLocalPosition({1, 0, 0});
  Frame();
  EXPECT_EQ(child->transform().localPosition(), Vec3(0));
}

TEST_F(NavMeshDirTest, NothingWhenEveryCornerIsUnderfoot) {
  target = Vec3(8.05f, 0, 0.05f);
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(agent->corners().empty());
}

TEST_F(NavMeshDirTest, AnInvalidPathStaysUntilThePathIsReset) {
  ASSERT_TRUE(Frame());
  target = Vec3(50, 0, 50);  // far off the mesh
  EXPECT_FALSE(Frame());
  EXPECT_EQ(agent->pathStatus(), engine::NavMeshPathStatus::Invalid);
  target = Vec3(-7, 0, 20);
  EXPECT_FALSE(Frame());  // no new destination is given while the path is invalid
  dir->ResetPath();
  EXPECT_EQ(agent->pathStatus(), engine::NavMeshPathStatus::Complete);
  EXPECT_TRUE(Frame());
}

TEST_F(NavMeshDirTest, PathPositionIsAboutOneAheadOrTheGivenPosition) {
  const Vec3 given(1, 2, 3);
  Frame();
  const Vec3 ahead = dir->GetPahtPos(given, 10);
  // One along the path towards the bend; the distance argument does not count.
  EXPECT_NEAR(glm::length(Vec3(ahead.x - 8, 0, ahead.z)), 1, 0.05f);
  EXPECT_LT(ahead.x, 8);
  dir->ResetPath();
  EXPECT_EQ(dir->GetPahtPos(given, 10), given);
}

}  // namespace

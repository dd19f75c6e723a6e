/*
 * Builds a navigation mesh straight from a course's floor colliders, or from bare triangles, and
 * queries it without any agent. The fixture lays out the course and builds the mesh once per test;
 * the tests then ask for paths and nearest points and compare them with the known shape of the
 * course. Other cases rebuild with extra floors, or with nothing walkable, to pin down what counts
 * as floor.
 */
#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/nav_test_course.h"

namespace sliderun_test {
namespace {

using engine::NavMesh;
using engine::NavMeshPathStatus;
using engine::Vec3;

// Leaves out height, so a mesh lying slightly above or below the floor does not count as distance:
// (8, 0.2, 0) and (8, 0, 0) are 0 apart.
float Horizontal(const Vec3& a, const Vec3& b) {
  return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

class NavMeshTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so world, stage and mesh must stay in
  // that order: each is needed to make the next.
  NavMeshTest() : stage(LCourse(world)), mesh(NavMesh::BuildFromFloors(*stage)) {}
  engine::World world;
  engine::SceneObject* stage;
  std::unique_ptr<NavMesh> mesh;
};

TEST_F(NavMeshTest, PathAroundTheBendTurnsAtTheInnerCorner) {
  ASSERT_NE(mesh, nullptr);
  const auto path = mesh->FindPath({8, 0, 0}, {-7, 0, 20});
  ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(Horizontal(path.corners.front(), {8, 0, 0}), 0.01f);
  EXPECT_LT(Horizontal(path.corners.back(), {-7, 0, 20}), 0.01f);
  // Every corner on the floor, and one hugging the inside of the bend at (-4, 3).
  float nearestToBend = 1e9f;
  for (const Vec3& c : path.corners) {
    EXPECT_NEAR(c.y, 0, 0.3f);
    nearestToBend = std::min(nearestToBend, Horizontal(c, {-4, 0, 3}));
  }
  EXPECT_LT(nearestToBend, 1.0f);
}

TEST_F(NavMeshTest, IslandGivesAPartialPathEndingOnTheCourse) {
  const auto path = mesh->FindPath({8, 0, 0}, {20, 0, 20});
  ASSERT_EQ(path.status, NavMeshPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  const Vec3 end = path.corners.back();
  EXPECT_LT(end.x, 10.0f);  // still on the course
  // With x below 10 the goal at x = 20 is over 10 away on that axis alone.
  EXPECT_GT(Horizontal(end, {20, 0, 20}), 10.0f);
}

TEST_F(NavMeshTest, PointsFarFromTheMeshHaveNoPath) {
  EXPECT_EQ(mesh->FindPath({8, 0, 0}, {0, 50, 0}).status, NavMeshPathStatus::Invalid);
  // The start is the far point this time; either end off the mesh voids the path.
  EXPECT_EQ(mesh->FindPath({0, 0, 40}, {8, 0, 0}).status, NavMeshPathStatus::Invalid);
  Vec3 onMesh;
  // A point 1.5 above the floor still snaps down to it, while 50 above, as in the first query, is
  // too far.
  EXPECT_TRUE(mesh->SamplePosition({0, 1.5f, 0}, onMesh));
  EXPECT_NEAR(onMesh.y, 0, 0.2f);
  EXPECT_FALSE(mesh->SamplePosition({0, 1.5f, 40}, onMesh));
}

TEST_F(NavMeshTest, OnlyActiveFloorCollidersCount) {
  // A box on the default layer, and an inactive floor: neither is walked on.
  AddFloor(world, stage, "Wall", {0, 0, 30}, {6, 1, 6}, 0);
  AddFloor(world, stage, "FloorHidden", {0, 0, -30}, {6, 1, 6})->SetActive(false);
  const auto rebuilt = NavMesh::BuildFromFloors(*stage);
  Vec3 onMesh;
  EXPECT_FALSE(rebuilt->SamplePosition({0, 0, 30}, onMesh));
  EXPECT_FALSE(rebuilt->SamplePosition({0, 0, -30}, onMesh));
  // Shows the rebuilt mesh is not simply empty, which would make both misses above pass for
  // nothing.
  EXPECT_TRUE(rebuilt->SamplePosition({0, 0, 0}, onMesh));
}

TEST(NavMeshBuildTest, NothingWalkableGivesNoMeshAndAnError) {
  engine::LogCapture log;
  engine::World world;
  engine::SceneObject* empty = world.CreateObject("Stage");
  EXPECT_EQ(NavMesh::BuildFromFloors(*empty), nullptr);
  // A floor turned upside down has no walkable side.
  const std::vector<Vec3> downward{{0, 0, 0}, {0, 0, -4}, {4, 0, 0}};
  // The edges from the first point, (0, 0, -4) and (4, 0, 0), have the cross product (0, -16, 0),
  // so the triangle faces down.
  EXPECT_EQ(NavMesh::Build(downward), nullptr);
  // One error for each of the two failed builds.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace sliderun_test

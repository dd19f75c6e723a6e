#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_test_scene.h"

namespace sliderun_test {
namespace {

using engine::LayerBit;
using engine::QueryTriggerInteraction;

class RaycastTest : public PhysicsScene {
 protected:
  RaycastTest() {
    // A floor of two triangles' worth of box (a mesh: top and bottom faces both lie on the
    // ray), a course plate on it and a coin above.
    floor = engine::CreateObject(world, "Floor01");
    floor->SetLayer(10);
    floor->AddComponent<engine::MeshCollider>()->AddBox({0, -0.5f, 0}, {10, 1, 10});
    plate = StaticBox("Floor_CoursePlate", {0, 0.05f, 0}, {2, 0.1f, 2});
    coin = StaticBox("CoinPrefab", {0, 2, 0}, {1, 1, 1}, 0, true);
  }
  engine::SceneObject* floor;
  engine::SceneObject* plate;
  engine::SceneObject* coin;
};

TEST_F(RaycastTest, AllHitsNearestFirstOnePerCollider) {
  const auto hits = physics.RaycastAll({0, 5, 0}, {0, -1, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject(), coin);
  EXPECT_EQ(hits[1].gameObject(), plate);
  EXPECT_EQ(hits[2].gameObject(), floor);
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 4.9f, 1e-3f);
  EXPECT_NEAR(hits[2].distance, 5.0f, 1e-3f);
  for (const auto& hit : hits) {
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 5 - hit.distance, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST_F(RaycastTest, TriggersLayersAndLengthFilterHits) {
  EXPECT_EQ(physics
                .RaycastAll({0, 5, 0}, {0, -1, 0}, engine::PhysicsWorld::kUnlimited,
                            engine::kAllLayers, QueryTriggerInteraction::Ignore)
                .size(),
            2u);
  EXPECT_EQ(physics.RaycastAll({0, 5, 0}, {0, -1, 0}, 3).size(), 1u);

  engine::RaycastHit hit;
  ASSERT_TRUE(
      physics.Raycast({0, 5, 0}, {0, -1, 0}, hit, engine::PhysicsWorld::kUnlimited, LayerBit(10)));
  EXPECT_EQ(hit.gameObject(), floor);
  // From far above, as a racer is put back on the course: still exact.
  ASSERT_TRUE(physics.Raycast({1, 1000, 4}, {0, -1, 0}, hit, engine::PhysicsWorld::kUnlimited,
                              LayerBit(10)));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 1000.0f, 1e-3f);
  EXPECT_FALSE(physics.Raycast({0, 1000, 7}, {0, -1, 0}, hit, engine::PhysicsWorld::kUnlimited,
                               LayerBit(10)));
  EXPECT_FALSE(
      physics.Raycast({0, 5, 0}, {0, -1, 0}, hit, engine::PhysicsWorld::kUnlimited, LayerBit(8)));
  EXPECT_TRUE(physics.RaycastAll({0, 5, 0}, {0, 1, 0}).empty());
}

TEST_F(RaycastTest, StaticCollidersFollowTheirTransforms) {
  plate->transform().SetPosition({20, 0.05f, 0});
  EXPECT_EQ(physics.RaycastAll({0, 5, 0}, {0, -1, 0}).size(), 2u);
  // Through a parent, and grown by scale.
  engine::SceneObject* holder = engine::CreateObject(world, "Holder");
  coin->SetParent(holder);
  holder->transform().SetPosition({0, 1, 0});
  holder->transform().SetLocalScale({1, 3, 1});
  const auto hits = physics.RaycastAll({0, 10, 0}, {0, -1, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject(), coin);
  EXPECT_NEAR(hits[0].point.y, 7 + 1.5f, 1e-3f);  // centre 1 + 3 * 2, half height 3 * 0.5
}

TEST_F(RaycastTest, HitsOnABodyNameItAndItsColliders) {
  engine::SceneObject* ball = Ball("Player", {0, 8, 0});
  Body(ball).SetIsKinematic(true);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), ball);
  EXPECT_EQ(hit.rigidbody, &Body(ball));
  EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
}

// Ray casts between two steps bring Bullet up to date only when something changed: every kind of
// change made between two rays is seen by the second.
TEST_F(RaycastTest, ARayWithoutAStepBetweenSeesEveryChangeSinceTheLastRay) {
  const auto all = [&](QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide,
                       uint32_t layers = engine::kAllLayers) {
    return physics.RaycastAll({0, 5, 0}, {0, -1, 0}, engine::PhysicsWorld::kUnlimited, layers,
                              triggers);
  };
  ASSERT_EQ(all().size(), 3u);
  ASSERT_EQ(all().size(), 3u) << "nothing changed";

  plate->SetLayer(8);
  ASSERT_EQ(all(QueryTriggerInteraction::Collide, LayerBit(8)).size(), 1u) << "a new layer";
  auto* coinBox = coin->GetComponent<engine::BoxCollider>();
  coinBox->SetIsTrigger(false);
  EXPECT_EQ(all(QueryTriggerInteraction::Ignore).size(), 3u) << "no longer a trigger";
  coinBox->SetSize({1, 3, 1});
  EXPECT_NEAR(all().front().distance, 1.5f, 1e-3f) << "a new size";
  coinBox->SetCenter({0, -1, 0});
  EXPECT_NEAR(all().front().distance, 2.5f, 1e-3f) << "a new centre";
  coinBox->SetEnabled(false);
  EXPECT_EQ(all().size(), 2u) << "disabled";
  coinBox->SetEnabled(true);
  plate->SetActive(false);
  EXPECT_EQ(all().size(), 2u) << "its object hidden";
  plate->SetActive(true);
  engine::SceneObject* ball = Ball("Player", {0, 8, 0});
  EXPECT_EQ(all().size(), 3u) << "a body above the ray's start";
  ball->transform().SetPosition({0, 4, 0});
  EXPECT_EQ(all().front().gameObject(), ball) << "a body's object moved";
}

// A static collider moved by giving it another parent is found at its new place. The parents are
// moved so that the old scheme, adding the change counts along the chain, would have seen no
// change: two moves of the old parent against one of the new parent plus the reparent itself.
TEST_F(RaycastTest, AStaticColliderMovedByReparentingIsFoundAtItsNewPlace) {
  engine::SceneObject* oldParent = engine::CreateObject(world, "OldParent");
  oldParent->transform().SetPosition({20, 0, 0});
  oldParent->transform().SetPosition({20, 0, 0});
  engine::SceneObject* newParent = engine::CreateObject(world, "NewParent");
  newParent->transform().SetPosition({30, 0, 0});
  engine::SceneObject* wall = engine::CreateObject(world, "Wall", oldParent);
  wall->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
  Steps(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({20, 5, 0}, {0, -1, 0}, hit, 10));
  ASSERT_EQ(hit.gameObject(), wall);

  wall->SetParent(newParent, false);  // the same local place under the new parent
  Steps(1);
  EXPECT_FALSE(physics.Raycast({20, 5, 0}, {0, -1, 0}, hit, 10)) << "still at the old place";
  ASSERT_TRUE(physics.Raycast({30, 5, 0}, {0, -1, 0}, hit, 10)) << "not at the new place";
  EXPECT_EQ(hit.gameObject(), wall);
}

}  // namespace
}  // namespace sliderun_test

// Contact-begin and trigger-begin events.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_test_scene.h"

namespace sliderun_test {
namespace {

using engine::Rigidbody;

using ContactTest = PhysicsScene;

// A resting contact must not begin again, and both objects must hear of the same impact, each from
// its own side.
TEST_F(ContactTest, OneBeginPerImpactWithTheSpeedOfTheImpact) {
  engine::SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* floorEvents = floor->AddComponent<EventRecorder>();
  engine::SceneObject* ball = Ball("Ball", {0, 2.5f, 0});  // falls 2 before it touches
  auto* ballEvents = ball->AddComponent<EventRecorder>();
  // At 0.02 s a step this is 3 s; the fall of 2 takes about 0.64 s, and the rest is spent lying on
  // the floor.
  Steps(150);  // lands and rests for two seconds

  ASSERT_EQ(ballEvents->collisions.size(), 1u);
  ASSERT_EQ(floorEvents->collisions.size(), 1u);
  const engine::Collision& hit = ballEvents->collisions[0];
  EXPECT_EQ(hit.collider, floor->GetComponent<engine::Collider>());
  EXPECT_EQ(hit.gameObject, floor);
  // The floor has a collider but no body, so the ball is told of no rigidbody, while the floor is
  // told of the ball's.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.thisCollider, ball->GetComponent<engine::Collider>());
  // From v squared = 2gh, about 6.26. Gravity adds about 0.2 to the speed in each step, so the
  // landing step can miss the exact value; hence the 10% slack.
  const float impactSpeed = std::sqrt(2 * 9.81f * 2);
  EXPECT_NEAR(glm::length(hit.relativeVelocity), impactSpeed, 0.1f * impactSpeed);
  EXPECT_LT(hit.relativeVelocity.y, 0);  // the ball's velocity minus the floor's
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.15f);

  // Seen from the floor, the same hit has its normal and its relative velocity reversed.
  const engine::Collision& seen = floorEvents->collisions[0];
  EXPECT_EQ(seen.gameObject, ball);
  EXPECT_EQ(seen.rigidbody, &Body(ball));
  EXPECT_NEAR(seen.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);

  // A second drop is a second impact.
  Body(ball).SetPosition({0, 2.5f, 0});
  // Lifting the ball ended the old contact, so landing counts anew. 60 steps are 1.2 s, enough for
  // the 0.64 s fall.
  Steps(60);
  EXPECT_EQ(ballEvents->collisions.size(), 2u);
  EXPECT_EQ(floorEvents->collisions.size(), 2u);
}

// Bullet's pools are sized for a race (a few dozen touching pairs); a scene with far more pairs
// still gets every contact.
TEST_F(ContactTest, MoreTouchingPairsThanThePoolsHoldAllBegin) {
  StaticBox("Floor", {0, -0.5f, 0}, {100, 1, 100});
  std::vector<EventRecorder*> balls;
  for (int x = 0; x < 20; ++x) {
    for (int z = 0; z < 20; ++z) {
      // The balls stand 2 apart with radius 0.5, so they touch only the floor: 400 pairs. Each
      // starts 0.1 above it and lands after about 0.14 s, within the 10 steps.
      engine::SceneObject* ball = Ball("Ball", {x * 2.0f - 20, 0.6f, z * 2.0f - 20});
      balls.push_back(ball->AddComponent<EventRecorder>());
    }
  }
  Steps(10);
  for (const EventRecorder* events : balls) EXPECT_EQ(events->collisions.size(), 1u);
}

// Layers 8 and 9 both collide with the floor's layer 10, so no switch between them may end the
// contact and begin it again.
TEST_F(ContactTest, RestingContactOutlivesLayerChangesAndNewShapes) {
  engine::SceneObject* floor = StaticBox("Floor01", {0, -0.5f, 0}, {10, 1, 10}, 10);
  auto* floorEvents = floor->AddComponent<EventRecorder>();
  engine::SceneObject* racer = Ball("Player", {0, 0.5f, 0}, 0.5f, 8);
  Steps(10);
  ASSERT_EQ(floorEvents->collisions.size(), 1u);
  for (int i = 0; i < 6; ++i) {  // starts and ends slides
    // Even turns give layer 9 and odd ones 8, so the sixth turn leaves the racer on 8, where it
    // started.
    racer->SetLayer(i % 2 ? 8 : 9);
    Steps(3);
  }
  // The larger sphere sinks 0.05 into the floor. The solver has to lift the racer to 0.55 without
  // a second begin.
  racer->GetComponent<engine::SphereCollider>()->SetRadius(0.55f);
  Steps(10);
  EXPECT_EQ(floorEvents->collisions.size(), 1u);
  EXPECT_NEAR(racer->transform().position().y, 0.55f, 0.02f);
}

TEST_F(ContactTest, KinematicBodiesMakeNoSolidContactsWithStaticOnes) {
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  engine::SceneObject* ball = Ball("Ball", {0, 0.5f, 0});
  Body(ball).SetIsKinematic(true);
  auto* events = ball->AddComponent<EventRecorder>();
  Steps(20);
  EXPECT_TRUE(events->collisions.empty());
  // Made dynamic where it rests: the contact it already has does not begin again.
  Body(ball).SetIsKinematic(false);
  Steps(20);
  EXPECT_TRUE(events->collisions.empty());
}

TEST_F(ContactTest, OneTriggerBeginWhenABodyEntersAndRestsInside) {
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  // The zone spans heights 0 to 2, so the ball, at rest with its centre at 0.5, stays inside it
  // and must not trigger again.
  engine::SceneObject* zone = StaticBox("FallZone", {0, 1, 0}, {4, 2, 4}, 0, true);
  auto* zoneEvents = zone->AddComponent<EventRecorder>();
  engine::SceneObject* ball = Ball("Ball", {0, 4, 0});
  auto* ballEvents = ball->AddComponent<EventRecorder>();
  Steps(150);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);  // the trigger pushed nothing
  ASSERT_EQ(ballEvents->triggers.size(), 1u);
  EXPECT_EQ(ballEvents->triggers[0], zone->GetComponent<engine::Collider>());
  ASSERT_EQ(zoneEvents->triggers.size(), 1u);
  EXPECT_EQ(zoneEvents->triggers[0], ball->GetComponent<engine::Collider>());
  EXPECT_EQ(ballEvents->collisions.size(), 1u);  // the floor only
}

TEST_F(ContactTest, KinematicBodyMovedIntoATriggerBeginsOncePerEntry) {
  engine::SceneObject* coin = StaticBox("Coin", {0, 0, 0}, {1, 1, 1}, 0, true);
  auto* coinEvents = coin->AddComponent<EventRecorder>();
  engine::SceneObject* ball = Ball("Ball", {-5, 0, 0}, 0.3f);
  Body(ball).SetIsKinematic(true);
  auto* ballEvents = ball->AddComponent<EventRecorder>();
  // Moves 5 units in 20 parts, 0.25 a step. Ball and coin overlap while their centres are within
  // 0.3 + 0.5 = 0.8, so the ball cannot jump over the coin between steps.
  auto slide = [&](float from, float to) {
    for (int i = 0; i <= 20; ++i) {
      ball->transform().SetPosition({from + (to - from) * i / 20.0f, 0, 0});
      Steps(1);
    }
  };
  slide(-5, 0);
  Steps(30);  // stays inside
  EXPECT_EQ(ballEvents->triggers.size(), 1u);
  EXPECT_EQ(coinEvents->triggers.size(), 1u);
  // Leaving adds no event; only coming back in does, which makes two.
  slide(0, 5);
  slide(5, 0);
  EXPECT_EQ(ballEvents->triggers.size(), 2u);
  EXPECT_EQ(coinEvents->triggers.size(), 2u);
}

TEST_F(ContactTest, ATriggerSphereOnAChildReportsToTheBodyAndGrowsAtRunTime) {
  // The wall's near face is at 3 - 0.25 = 2.75: out of reach for a trigger radius of 1, within
  // reach for 3.
  engine::SceneObject* wall = StaticBox("Wall", {3, 0, 0}, {0.5f, 2, 2});
  engine::SceneObject* racer = Ball("Player", {0, 0, 0}, 0.4f);
  Body(racer).SetIsKinematic(true);
  auto* racerEvents = racer->AddComponent<EventRecorder>();
  engine::SceneObject* probe = engine::CreateObject(world, "GameObject", racer);
  auto* sphere = probe->AddComponent<engine::SphereCollider>();
  sphere->SetIsTrigger(true);
  sphere->SetRadius(1);
  auto* probeEvents = probe->AddComponent<EventRecorder>();
  Steps(10);
  EXPECT_TRUE(racerEvents->triggers.empty());  // its own body does not count
  EXPECT_EQ(sphere->attachedRigidbody(), &Body(racer));

  sphere->SetRadius(3);
  Steps(2);
  ASSERT_EQ(racerEvents->triggers.size(), 1u);
  EXPECT_EQ(racerEvents->triggers[0], wall->GetComponent<engine::Collider>());
  // The child that holds the trigger hears of it as well as the object that holds the body.
  EXPECT_EQ(probeEvents->triggers.size(), 1u);

  // The sphere travels with the body.
  sphere->SetRadius(1);
  Body(racer).SetPosition({-10, 0, 0});
  Steps(2);
  // The sphere now reaches x = 3, past the wall's face at 2.75, while the racer's own 0.4 ball
  // ends at 2.4. The stop at -10 ended the old pair, so this is a second begin.
  Body(racer).SetPosition({2, 0, 0});
  Steps(2);
  EXPECT_EQ(racerEvents->triggers.size(), 2u);
}

// Destroys its own object when it is hit.
struct DestroyOnHit : engine::Component {
  // Runs while contact events are being handed out. The floor must still hear of this hit,
  // whichever of the two is told first.
  void OnCollisionEnter(const engine::Collision&) override {
    engine::Destroy(gameObject().world(), &gameObject());
  }
};

TEST_F(ContactTest, DestroyingAnObjectEndsItsPairs) {
  engine::SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* floorEvents = floor->AddComponent<EventRecorder>();
  engine::SceneObject* first = Ball("Ball", {0, 1, 0});
  first->AddComponent<DestroyOnHit>();
  engine::SceneObject* second = Ball("Ball2", {3, 0.5f, 0});
  Steps(60);
  // One hit from the ball that destroyed itself and one from the second, which touches the floor
  // from the start.
  EXPECT_EQ(floorEvents->collisions.size(), 2u);
  EXPECT_EQ(engine::Find(world, "Ball"), nullptr);
  // The floor and the second ball are left, and only the ball has a body.
  EXPECT_EQ(physics.colliderCount(), 2u);
  EXPECT_EQ(physics.bodyCount(), 1u);

  engine::Destroy(world, second);
  Steps(2);
  EXPECT_EQ(physics.colliderCount(), 1u);
  // A newcomer on the same spot begins afresh.
  Ball("Ball3", {3, 0.5f, 0});
  Steps(5);
  // Had the destroyed ball's pair lingered, the newcomer would not count and this would stay at 2.
  EXPECT_EQ(floorEvents->collisions.size(), 3u);
}

TEST_F(ContactTest, DisabledColliderTakesNoPart) {
  engine::SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  engine::SceneObject* ball = Ball("Ball", {0, 0.5f, 0});
  Steps(20);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  floor->GetComponent<engine::Collider>()->SetEnabled(false);
  // In 0.4 s the ball falls about 0.78, from 0.5 to below the floor's top at 0.
  Steps(20);
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace sliderun_test

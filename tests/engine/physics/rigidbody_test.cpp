/*
 * Puts bodies into small scenes, advances time and checks where they end up and how fast they
 * move. A test builds its floor, wall or ball through the PhysicsScene fixture, sets up the body's
 * components and then calls Steps(n), with expected speeds counting 0.02 s a step. Between steps
 * some tests write a pose by hand, because body and scene object must agree on one pose whichever
 * was written last.
 */
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_test_scene.h"

namespace sliderun_test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

// Pushes its body every physics step, as the racers' binding applies their gravity.
struct Accelerate : engine::Component {
  Vec3 acceleration{0};
  // A force lasts for one step, so a steady acceleration has to be added again in each
  // FixedUpdate. The lookup needs a Rigidbody on the same object.
  void FixedUpdate() override {
    gameObject().GetComponent<Rigidbody>()->AddForce(acceleration, ForceMode::Acceleration);
  }
};

// A racer-like body: origin at its feet, a capsule standing on it.
engine::SceneObject* Runner(engine::World& world, const Vec3& position) {
  engine::SceneObject* o = engine::CreateObject(world, "Player");
  o->transform().SetPosition(position);
  auto* capsule = o->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.6f);
  // Raising the centre by half the height puts the capsule's lowest point at 0.8 - 1.6 / 2 = 0, so
  // a runner standing on a floor at 0 has its own y at 0.
  capsule->SetCenter(Vec3(0, 0.8f, 0));
  auto* body = o->AddComponent<Rigidbody>();
  body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  return o;
}

using RigidbodyTest = PhysicsScene;

TEST_F(RigidbodyTest, FallsOntoTheFloorUnderItsOwnAccelerationAndRests) {
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  engine::SceneObject* runner = Runner(world, {0, 3, 0});
  Rigidbody& body = Body(runner);
  body.SetUseGravity(false);
  body.SetMass(5);  // an acceleration does not care
  runner->AddComponent<Accelerate>()->acceleration = Vec3(0, -20, 0);

  // Ten steps are 0.2 s, and 20 * 0.2 gives a speed of 4. The runner has fallen only about 0.44 of
  // its 3 units, so the floor has not slowed it yet.
  Steps(10);
  EXPECT_NEAR(body.velocity().y, -4.0f, 0.01f);
  Steps(150);
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 0.02f);  // feet on the floor
  EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
  EXPECT_NEAR(body.position().y, runner->transform().position().y, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicHoldsStillAndDynamicFallsAgain) {
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  engine::SceneObject* runner = Runner(world, {0, 3, 0});
  Rigidbody& body = Body(runner);
  body.SetIsKinematic(true);
  Steps(20);
  EXPECT_FLOAT_EQ(runner->transform().position().y, 3.0f);

  body.SetIsKinematic(false);
  Steps(100);
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 0.02f);

  // Back to the air by hand, as a racer is put back on the course.
  body.SetIsKinematic(true);
  body.SetPosition({2, 5, 0});
  body.SetVelocity(Vec3(0));
  Steps(10);
  EXPECT_FLOAT_EQ(runner->transform().position().y, 5.0f);
  body.SetIsKinematic(false);
  Steps(5);
  // Five steps are 0.1 s, so any gravity above 5 units per second squared passes, while a body
  // still held would show 0.
  EXPECT_LT(body.velocity().y, -0.5f);
  Steps(120);
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 0.02f);
  EXPECT_NEAR(runner->transform().position().x, 2.0f, 0.01f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesABall) {
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  engine::SceneObject* pusher = StaticBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
  engine::SceneObject* ball = Ball("Ball", {0, 0.5f, 0});
  for (int i = 0; i < 60; ++i) {
    // The pusher advances 0.05 a step and ends at -3 + 59 * 0.05 = -0.05, with its front face at
    // 0.45. The ball starts in the way at 0, so it can pass 0.5 only by being pushed.
    pusher->transform().SetPosition({-3 + i * 0.05f, 0.5f, 0});
    Steps(1);
  }
  EXPECT_GT(ball->transform().position().x, 0.5f);
  EXPECT_NEAR(pusher->transform().position().x, -0.05f, 1e-4f);
}

// Parameterised cases carry the name the test list shows.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedVelocity;  // after one step of a push of 10 on a body of mass 2
};

class ForceModeTest : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OnePushActsInOneStepOnly) {
  engine::SceneObject* ball = Ball("Ball", {0, 0, 0});
  Rigidbody& body = Body(ball);
  body.SetUseGravity(false);
  body.SetMass(2);
  body.AddForce({10, 0, 0}, GetParam().mode);
  Steps(1);
  EXPECT_NEAR(body.velocity().x, GetParam().expectedVelocity, 1e-4f);
  // Nothing is pushed again here, so a force kept past its step would show: with ForceMode::Force
  // the speed would climb from 0.1 to 0.4.
  Steps(3);
  EXPECT_NEAR(body.velocity().x, GetParam().expectedVelocity, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10 / 2.0f * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10 * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 10 / 2.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10}),
    CaseName<ForceCase>);

struct TunnelCase {
  const char* name;
  engine::CollisionDetectionMode mode;
  bool stopsAtWall;
};

class ThinWallTest : public PhysicsScene, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(ThinWallTest, FastCapsuleAndAThinWall) {
  StaticBox("Wall", {5, 0, 0}, {0.05f, 4, 4});
  engine::SceneObject* o = engine::CreateObject(world, "Player");
  auto* capsule = o->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(1.2f);
  Rigidbody* body = o->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetCollisionDetectionMode(GetParam().mode);
  body->SetVelocity({150, 0, 0});  // 3 units a step
  // The capsule's centre goes from 0 to 3 to 6, while the wall covers only 4.975 to 5.025. With a
  // radius of 0.3 it overlaps the wall at none of these stops, so only a mode that looks along the
  // path can stop it.
  Steps(10);
  EXPECT_EQ(o->transform().position().x < 5, GetParam().stopsAtWall) << o->transform().position().x;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ThinWallTest,
    ::testing::Values(TunnelCase{"Discrete", engine::CollisionDetectionMode::Discrete, false},
                      TunnelCase{"Continuous", engine::CollisionDetectionMode::Continuous, true},
                      TunnelCase{"ContinuousSpeculative",
                                 engine::CollisionDetectionMode::ContinuousSpeculative, true}),
    CaseName<TunnelCase>);

TEST_F(RigidbodyTest, HiddenBodyLeavesPhysicsAndComesBackWhereItWasPut) {
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  engine::SceneObject* runner = Runner(world, {0, 0, 0});
  Steps(5);
  runner->SetActive(false);
  EXPECT_EQ(physics.bodyCount(), 0u);
  Body(runner).SetPosition({3, 2, 0});
  Steps(5);
  runner->SetActive(true);
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_NEAR(Body(runner).position().x, 3.0f, 1e-5f);
  Steps(100);
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 0.02f);
}

TEST_F(RigidbodyTest, TurningAfterTheObjectWasMovedKeepsTheMove) {
  engine::SceneObject* runner = Runner(world, {0, 5, 0});
  Steps(1);
  runner->transform().SetPosition({2, 1, 0});
  // No step runs after the move, so SetRotation itself has to take in the transform's new
  // position; a pose kept from the last step would put x back to 0.
  Body(runner).SetRotation(engine::Yaw(90));
  EXPECT_NEAR(Body(runner).position().x, 2.0f, 1e-5f);
  runner->transform().SetRotation(engine::Yaw(-90));
  // The same the other way round: setting the position must keep the turn just made. A forward x
  // of -1 is the turn by -90; the earlier 90 would give +1.
  Body(runner).SetPosition({4, 1, 0});
  EXPECT_NEAR((Body(runner).rotation() * engine::kForward).x, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace sliderun_test

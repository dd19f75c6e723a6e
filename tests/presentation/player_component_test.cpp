/*
 * Drives the link between a racer's physics body and its character model one physics step at a
 * time, and checks the velocity, rotation, position and contacts that come out. The fixture keeps
 * one racer in a world with a physics subsystem; cases write requests into the model, call Step
 * and read the body back. Race has to come before a case that expects the model to act, since it
 * binds the model and makes the body dynamic. The last case runs whole world frames instead, so
 * that the order of physics, reports and contacts shows.
 */
#include "presentation/player_component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "race/ingame_character_model.h"
#include "race/racer_raycaster.h"
#include "util/game_context.h"

namespace {

using engine::Vec3;

// The comparison is strict, so a difference of exactly `eps` fails. The default leaves room for
// float rounding yet tells the neighbouring results of the cases apart, such as -4 and -3.5.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  return glm::length(a - b) < eps;
}

// A racer body floating in empty space, so that one physics step shows exactly what the
// binding asked for.
class PlayerComponentTest : public ::testing::Test {
 protected:
  PlayerComponentTest() {
    GameContext::clock().Reset();
    // The world takes ownership of the subsystem; the raw pointer is kept so that Step can advance
    // physics without running a frame.
    physics = world.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
    racer = world.CreateObject("Player");
    racer->SetLayer(8);
    racer->transform().SetPosition({0, 10, 0});
    racer->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    body = racer->AddComponent<engine::Rigidbody>();
    // With rotation frozen, forces and contacts cannot turn the body, so a turn seen by a case was
    // written by the binding.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    component = racer->AddComponent<PlayerComponent>();
    world.RunFrame(0);  // starts the components without a physics step
  }
  // The model is declared after the world and is therefore destroyed before it. Unbinding here,
  // while both still exist, leaves the component no pointer to a dead model when the world takes
  // the racer down.
  ~PlayerComponentTest() override {
    if (component) component->SetModel(nullptr);
  }

  // Dynamic and bound to the model, with no gravity unless a case sets it.
  void Race() {
    component->SetModel(&model);
    component->SetIsKinematic(false);
    model.Gravity = Vec3(0);
  }
  // One physics step with the binding's forces.
  void Step() {
    // The binding runs before the physics step because its forces take effect in that step; the
    // other way round, the velocity read afterwards would lack this step's push.
    component->FixedUpdate();
    physics->Step();
  }

  engine::World world;
  engine::PhysicsWorld* physics = nullptr;
  engine::SceneObject* racer = nullptr;
  engine::Rigidbody* body = nullptr;
  // Belongs to the racer. A case that destroys the racer sets this to null, which keeps the
  // destructor away from it.
  PlayerComponent* component = nullptr;
  IngameCharacterModel model;
};

TEST_F(PlayerComponentTest, StartsKinematicWithoutModelAndWithoutEngineGravity) {
  EXPECT_EQ(component->GetRigidbody(), body);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
  EXPECT_FALSE(body->useGravity());
  EXPECT_EQ(component->GetModel(), nullptr);

  // Leaving the kinematic state also switches the collision detection mode, so the two are checked
  // as a pair.
  component->SetIsKinematic(false);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
  // No model: the body drifts as it is, with no force at all.
  body->SetVelocity({1, 0, 0});
  Step();
  EXPECT_TRUE(Near(body->velocity(), {1, 0, 0}));
}

// A force changes the velocity by force / mass x 0.02. At mass 1 a run of -50 adds -1, taking -3
// to -4; at mass 2 it adds -0.5, giving -3.5. Gravity skips the mass: -9.81 x 0.02 = -0.1962 even
// at mass 4.
TEST_F(PlayerComponentTest, OneStepOfTheModelsRequests) {
  struct Case {
    const char* name;
    Vec3 velocity;
    float maxSpeed;
    Vec3 accel;
    Vec3 board;
    Vec3 rebound;
    float mass;
    Vec3 gravity;
    Vec3 expected;  // velocity after one 0.02 s step
  };
  // The clamp to 15 works on the speed before the push, so 15 plus 50 x 0.02 ends at 16. In the
  // row at 20 with a cap of 16 the run is refused first and the clamp then gives 15; clamping
  // first would let the run through and end at 16. A board of -200 adds -4 at full strength and -2
  // at half, hence -9 and -9.5. The rebound drops (-3, 2, 0), keeps the run's -1 and adds 500 x
  // 0.02 = 10 upwards.
  const Case cases[] = {
      {"below the cap the run pushes", {-3, 0, 0}, 5, {-50, 0, 0}, {}, {}, 1, {}, {-4, 0, 0}},
      {"at the cap it does not", {-5, 0, 0}, 5, {-50, 0, 0}, {}, {}, 1, {}, {-5, 0, 0}},
      {"the force is divided by the mass",
       {-3, 0, 0},
       5,
       {-50, 0, 0},
       {},
       {},
       2,
       {},
       {-3.5f, 0, 0}},
      {"gravity is an acceleration whatever the mass",
       {0, 0, 0},
       5,
       {},
       {},
       {},
       4,
       {0, -9.81f, 0},
       {0, -0.1962f, 0}},
      {"exactly 15 is not clamped", {0, 0, 15}, 20, {0, 0, 50}, {}, {}, 1, {}, {0, 0, 16}},
      {"above 15 is clamped", {0, 0, 15.5f}, 20, {}, {}, {}, 1, {}, {0, 0, 15}},
      {"the cap is tested before the clamp", {20, 0, 0}, 16, {50, 0, 0}, {}, {}, 1, {}, {15, 0, 0}},
      {"a board pushes instead of the run",
       {-5, 0, 0},
       5,
       {100, 0, 0},
       {-200, 0, 0},
       {},
       1,
       {},
       {-9, 0, 0}},
      {"a board pushes at half strength from 1.5 x the cap",
       {-7.5f, 0, 0},
       5,
       {},
       {-200, 0, 0},
       {},
       1,
       {},
       {-9.5f, 0, 0}},
      {"a rebound replaces the motion, after the run",
       {-3, 2, 0},
       5,
       {-50, 0, 0},
       {},
       {0, 500, 0},
       1,
       {},
       {-1, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebinds the same model for each row. The lines below then set the velocity and all the model
    // inputs of the row, so nothing carries over from the row before.
    Race();
    body->SetVelocity(c.velocity);
    model.MaxSpeed = c.maxSpeed;
    model.Accel = c.accel;
    model.AccelBoardPower = c.board;
    model.ReboundingPower = c.rebound;
    model.Mass = c.mass;
    model.Gravity = c.gravity;
    Step();
    EXPECT_TRUE(Near(body->velocity(), c.expected))
        << body->velocity().x << " " << body->velocity().y << " " << body->velocity().z;
    EXPECT_FLOAT_EQ(body->mass(), c.mass);
    // Every request is spent, applied or not: the next step adds nothing.
    EXPECT_EQ(model.Accel, Vec3(0));
    EXPECT_EQ(model.AccelBoardPower, Vec3(0));
    EXPECT_EQ(model.ReboundingPower, Vec3(0));
    // Gravity is not among the requests checked as spent, so it is cleared by hand; otherwise it
    // would hide a leftover push in the second step.
    model.Gravity = Vec3(0);
    const Vec3 after = body->velocity();
    Step();
    // Above 15 the second step would clamp the speed without any request, so a row such as the one
    // that ends at 16 is left out.
    if (glm::length(after) <= 15) {
      EXPECT_TRUE(Near(body->velocity(), after));
    }
  }
}

TEST_F(PlayerComponentTest, TheBodyTakesTheModelsRotation) {
  Race();
  model.Rotation = engine::Yaw(30);
  Step();
  // Compares the turned forward vectors, not the quaternions, because q and -q stand for the same
  // rotation.
  EXPECT_TRUE(Near(body->rotation() * engine::kForward, engine::Yaw(30) * engine::kForward));
}

TEST_F(PlayerComponentTest, WithoutFixedUpdateTheModelLeavesTheBodyAlone) {
  Race();
  model.IsExecFixedUpdate = false;
  model.Gravity = Vec3(0, -9.81f, 0);
  // A cap of 50 lies well above the speed of 20, so the cap cannot be what holds back the push of
  // 100. The speed itself is above 15, so a clamp would show too.
  model.MaxSpeed = 50;
  model.Accel = Vec3(100, 0, 0);
  model.Mass = 3;
  model.Rotation = engine::Yaw(90);
  body->SetVelocity({20, 0, 0});
  Step();
  EXPECT_TRUE(Near(body->velocity(), {20, 0, 0}));  // no gravity, force or clamp
  EXPECT_FLOAT_EQ(body->mass(), 1);
  EXPECT_TRUE(Near(body->rotation() * engine::kForward, engine::kForward));
  EXPECT_EQ(model.Accel, Vec3(100, 0, 0));  // not spent either
}

TEST_F(PlayerComponentTest, PositionSettersStopTheBodyRotationSettersDoNot) {
  Race();
  body->SetVelocity({4, 0, 0});
  component->SetTransformRot(engine::Yaw(45));
  EXPECT_TRUE(Near(body->velocity(), {4, 0, 0}));
  component->SetTransformLocalRot(engine::Yaw(90));
  EXPECT_TRUE(Near(body->velocity(), {4, 0, 0}));
  // The second setter replaces the 45 degrees and does not add to them: forward ends at right,
  // which 135 degrees would miss. The racer has no parent, so local and world values agree.
  EXPECT_TRUE(Near(body->rotation() * engine::kForward, engine::kRight));

  component->SetTransformPos({1, 2, 3});
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_TRUE(Near(body->position(), {1, 2, 3}));
  body->SetVelocity({4, 0, 0});
  component->SetTransformLocalPos({-1, 5, 0});
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_TRUE(Near(body->position(), {-1, 5, 0}));
  Step();
  EXPECT_TRUE(Near(racer->transform().position(), {-1, 5, 0}));
}

// Race is not called here: Startup itself has to make the body dynamic and stop the fall of 7. The
// model must be bound first, since the start position and yaw come from it.
TEST_F(PlayerComponentTest, StartupPutsTheRacerOnItsStartAtRest) {
  component->SetModel(&model);
  model.RestartPos = Vec3(3, 1, -2);
  model.RestartRot = -90;
  body->SetVelocity({0, -7, 0});
  component->Startup();
  EXPECT_TRUE(racer->activeSelf());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_TRUE(Near(racer->transform().position(), {3, 1, -2}));
  // Yaw -90 faces -X, forward on the course.
  EXPECT_TRUE(Near(racer->transform().forward(), {-1, 0, 0}));
  model.Gravity = Vec3(0);
  Step();
  EXPECT_TRUE(Near(body->position(), {3, 1, -2}));
}

TEST_F(PlayerComponentTest, GivesItsModelTheCourseRaysAndTakesThemBack) {
  world.CreateObject("Floor")->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
  component->SetModel(&model);
  ASSERT_NE(model.GetRaycaster(), nullptr);
  // The ray starts at y 5, below the racer floating at 10, and meets the floor box, whose top is
  // at 0.5.
  EXPECT_EQ(model.GetRaycaster()->RaycastAll({0, 5, 0}, {0, -1, 0}).size(), 1u);
  IngameCharacterModel other;
  component->SetModel(&other);
  EXPECT_EQ(model.GetRaycaster(), nullptr);
  world.DestroyImmediate(racer);
  EXPECT_EQ(other.GetRaycaster(), nullptr);
  // The component went with the racer, so the pointer is cleared before the fixture's destructor
  // would use it.
  component = nullptr;
}

TEST_F(PlayerComponentTest, ReportsTheBodyEveryFrameAndRelaysItsContacts) {
  engine::SceneObject* floor = world.CreateObject("Floor01");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
  engine::SceneObject* coin = world.CreateObject("CoinPrefab");
  coin->transform().SetPosition({0, 3, 0});
  auto* coinCollider = coin->AddComponent<engine::SphereCollider>();
  // As a trigger the coin reports the racer without stopping it, so the fall from 5 passes the
  // coin at 3 and goes on to the floor.
  coinCollider->SetIsTrigger(true);

  std::vector<std::string> log;
  component->DelegateUpdateRigidbody = [&](engine::Rigidbody& rb) {
    log.push_back("body " + std::to_string(static_cast<int>(rb.position().y)));
  };
  component->DelegateUpdateRaycastHits = [&](const Vec3& pos) {
    log.push_back("rays " + std::to_string(static_cast<int>(pos.y)));
  };
  component->DelegateOnCollisionEnter = [&](const engine::Collision& c) {
    log.push_back("contact " + c.gameObject->name());
  };
  component->DelegateOnTriggerEnter = [&](engine::Collider& other) {
    log.push_back("trigger " + other.gameObject().name());
  };
  Race();
  model.Gravity = Vec3(0, -9.81f, 0);
  racer->transform().SetPosition({0, 5, 0});
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  ASSERT_GE(log.size(), 2u);
  // The cast to int drops the fraction, so a short fall from 5 reads as 4. A report made before
  // the physics step would still say 5.
  EXPECT_EQ(log[log.size() - 2], "body 4");
  EXPECT_EQ(log.back(), "rays 4");
  for (int i = 0; i < 60; ++i) world.RunFrame(engine::Time::kHeadlessDeltaTime);
  const auto count = [&](const std::string& line) {
    return std::count(log.begin(), log.end(), line);
  };
  // The enter events come once for each object, although the racer goes on resting on the floor
  // for the remaining frames.
  EXPECT_EQ(count("trigger CoinPrefab"), 1);
  EXPECT_EQ(count("contact Floor01"), 1);
}

}  // namespace

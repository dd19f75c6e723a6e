// The racer over the real physics world: its fall check on a rigid body, the ground ray and the
// return to the course through the engine's ray casts, and contacts as the engine reports them.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "race/ingame_character_model.h"
#include "race/physics_racer_raycaster.h"
#include "racer_test_support.h"

namespace {

using engine::Vec3;
using racer_test::Journal;
using racer_test::Near;
using racer_test::ScriptedRacer;

// Stands in for the racer's physics binding component.
struct TestBinding : engine::Component, RacerBinding {
  IngameCharacterModel* model = nullptr;
  IngameCharacterModel* GetRacerModel() const override { return model; }
};

class RacerPhysics : public racer_test::RacerTest {
 protected:
  engine::SceneObject* Box(const char* name, const Vec3& centre, const Vec3& size, int layer,
                           float yaw = 0) {
    engine::SceneObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(centre);
    o->transform().SetRotation(engine::Yaw(yaw));
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
  }
  engine::Rigidbody* Body(const char* name, const Vec3& at) {
    engine::SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    return o->AddComponent<engine::Rigidbody>();
  }

  engine::World world;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
  PhysicsRacerRaycaster rays{physics};
};

TEST_F(RacerPhysics, FallCheckOnTheBody) {
  struct Case {
    std::string trigger;
    bool airborne;
    float vy;
    bool falls;
  };
  const Case cases[] = {
      {"Wait", true, -2, true},         {"Run", true, -2, true},
      {"Slip_Return", true, -2, true},  {"Sliding_Return", true, -2, true},
      {"Slip_Loop", true, -2, false},   {"Sliding_Loop", true, -2, false},
      {"Fall_Return", true, -2, false}, {"Wait", true, -1, false},
      {"Wait", false, -2, false},
  };
  SetState(IngameModel::State::Playing);
  ModelManager::IngameModel().MoveMode = 4;  // nothing else touches the trigger
  engine::Rigidbody* body = Body("Player", Vec3(0, 5, 0));
  for (const Case& c : cases) {
    body->SetVelocity(Vec3(3, c.vy, 0));
    IngameCharacterModel m;
    m.DelegateGetRigidbody = [body] { return body; };
    m.ChangeAnimation(c.trigger);
    m.onTheFly = c.airborne;
    Frames(m, 1);
    EXPECT_EQ(m.onFall, c.falls) << c.trigger << " " << c.vy;
    EXPECT_EQ(m._AnimationTrigger, c.falls ? "Fall" : c.trigger);
    EXPECT_FLOAT_EQ(m.Gravity.y, c.falls ? -9.81f * 0.7f : -9.81f);
  }
  // No body, or a finished racer: no fall.
  body->SetVelocity(Vec3(0, -5, 0));
  for (int variant = 0; variant < 3; ++variant) {
    IngameCharacterModel m;
    if (variant == 1) m.DelegateGetRigidbody = [] { return nullptr; };
    if (variant == 2) {
      m.DelegateGetRigidbody = [body] { return body; };
      m.goalIndex = 0;
    }
    m.onTheFly = true;
    Frames(m, 1);
    EXPECT_FALSE(m.onFall) << variant;
  }
}

TEST_F(RacerPhysics, GroundRayOverTheCourse) {
  Box("Floor_A", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), 10);
  Box("CoursePlate_1", Vec3(0, 0.01f, 0), Vec3(2, 0.02f, 2), 0);
  Box("AcceleratorBoard", Vec3(6, 0.01f, 6), Vec3(2, 0.02f, 2), 0, 90);
  struct Case {
    Vec3 pos;
    bool lotion;
    bool airborne;
    bool boosted;
  };
  const Case cases[] = {
      {{0, 0.08f, 0}, false, false, false},  // on the plate; the floor below decides the ground
      {{5, 0.08f, 0}, true, false, false},
      {{5, 0.10f, 0}, true, true, false},
      {{6, 0.05f, 6}, true, false, true},
      {{30, 0.05f, 0}, true, true, false},  // beyond the floor
  };
  for (const Case& c : cases) {
    IngameCharacterModel m;
    m.SetRaycaster(&rays);
    m.UpdateRaycastHits(c.pos);
    EXPECT_EQ(m.onLotion, c.lotion) << c.pos.x << "," << c.pos.y;
    EXPECT_EQ(m.onTheFly, c.airborne) << c.pos.x << "," << c.pos.y;
    EXPECT_EQ(m.IsSliding(), c.boosted);
    // The board turned a quarter to the left pushes along +Z.
    EXPECT_TRUE(Near(m.AccelBoardPower, c.boosted ? Vec3(0, 0, 200) : Vec3(0), 1e-3f));
  }
}

// A bridge deck over a lower stretch, as the courses build them: the physics world lists the
// deck and the floor below it nearest first, the lower section has a plate and a board.
TEST_F(RacerPhysics, ARacerOnABridgeStandsOnTheDeck) {
  Box("Floor_Lower", Vec3(0, -0.2f, 0), Vec3(40, 0.4f, 12), 10);
  Box("Floor_CoursePlate_Lower", Vec3(0, 0.01f, 0), Vec3(40, 0.02f, 12), 0);
  Box("Accelerator_Lower", Vec3(0, 0.05f, 0), Vec3(4, 0.1f, 12), 0);
  Box("Floor_Bridge", Vec3(0, 2.2f, 0), Vec3(20, 0.4f, 4), 10);
  IngameCharacterModel m;
  m.SetRaycaster(&rays);
  m.Startup();
  m.onTheFly = true;  // coming down onto the deck
  m.lastTimePrevFloorPos = 0;
  m.UpdateRaycastHits(Vec3(0, 2.45f, 0));
  EXPECT_FALSE(m.onTheFly) << "0.05 above the deck is on the ground";
  EXPECT_TRUE(m.onLotion) << "the plate below the deck is not under the racer's feet";
  EXPECT_FALSE(m.IsSliding()) << "nor is the board";
  EXPECT_TRUE(Near(m.PrevFloorPos, Vec3(0, 2.4f, 0), 1e-3f));
  EXPECT_TRUE(Near(m.floorNormal, Vec3(0, 1, 0), 1e-3f));
  // Beside the deck the lower stretch carries it, with its plate and board.
  IngameCharacterModel below;
  below.SetRaycaster(&rays);
  below.UpdateRaycastHits(Vec3(0, 0.08f, 4));
  EXPECT_FALSE(below.onTheFly);
  EXPECT_FALSE(below.onLotion);
  EXPECT_TRUE(below.IsSliding());
}

TEST_F(RacerPhysics, ReturnFindsFloorOnlyOnTheFloorLayer) {
  // Floor from z = 6 outwards, and a non-floor-layer piece in the middle that must not count.
  Box("Floor_Side", Vec3(0, 1.5f, 13), Vec3(40, 1, 14), 10);
  Box("Floor_Decoy", Vec3(0, 4, 0), Vec3(40, 1, 4), 0);
  IngameCharacterModel m;
  m.SetRaycaster(&rays);
  m.CurrentPos = Vec3(-10, -40, 0);
  std::vector<Vec3> moves;
  m.DelegateFixedMove = [&](const Vec3& p) { moves.push_back(p); };
  m.ReturnLastFloorPoint();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_TRUE(Near(moves[0], {-10, 17, 7}, 1e-3f));
}

TEST_F(RacerPhysics, EngineContactsReachTheRacersRules) {
  ScriptedRacer slider;
  slider.SlidingTime = 1;
  engine::Rigidbody* sliderBody = Body("Player_NPC0", Vec3(-1, 0, 0));
  sliderBody->gameObject().AddComponent<TestBinding>()->model = &slider;
  engine::Rigidbody* own = Body("Player", Vec3(0, 0, 0));
  own->gameObject().transform().SetRotation(engine::Yaw(-90));  // facing -X
  physics.SyncTransforms();

  IngameCharacterModel m;
  Journal j(m);
  engine::Collision contact;
  contact.gameObject = &sliderBody->gameObject();
  contact.rigidbody = sliderBody;
  contact.contacts = {engine::ContactPoint{Vec3(-0.5f, 0, 0), Vec3(1, 0, 0), 0}};
  contact.relativeVelocity = Vec3(7, 0, 0);
  m.OnCollisionEnter(*own, contact);
  EXPECT_NEAR(glm::length(m.ReboundingPower), 600, 1e-2);
  EXPECT_EQ(j.lines.back(), "Slip_Type=3");  // hard, in front of the racer

  // The slider's trigger sphere sits on a child; the racer behind it is found through the body.
  engine::SceneObject* trigger = world.CreateObject("PlayerTrigger");
  trigger->SetParent(&sliderBody->gameObject(), false);
  auto* sphere = trigger->AddComponent<engine::SphereCollider>();
  sphere->SetIsTrigger(true);
  physics.SyncTransforms();
  ASSERT_EQ(sphere->attachedRigidbody(), sliderBody);
  IngameCharacterModel attacker;
  attacker.SlidingTime = 1;
  attacker.OnCollisionTrigger(*own, *sphere);
  EXPECT_NEAR(glm::length(slider.ReboundingPower), 600, 1e-2);
  EXPECT_TRUE(slider.IsSlip());

  EXPECT_EQ(FindRacer(sliderBody->gameObject()), &slider);
  EXPECT_EQ(FindRacer(*trigger), nullptr);
  const std::optional<RacerBody> read = ReadRacerBody(own);
  ASSERT_TRUE(read);
  EXPECT_TRUE(Near(read->forward, {-1, 0, 0}));
  EXPECT_FALSE(ReadRacerBody(nullptr));
}

}  // namespace

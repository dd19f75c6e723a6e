#pragma once
// Tiny physics scenes for the tests: a world stepped one 0.02 s physics step per frame, static
// boxes, balls and capsules, and a component that records the events it hears.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world_services.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace sliderun_test {

using engine::Vec3;

// Keeps events in the order they arrive. The colliders are raw pointers that it does not own, so
// they must not be followed once their object has been destroyed.
struct EventRecorder : engine::Component {
  std::vector<engine::Collision> collisions;
  std::vector<engine::Collider*> triggers;
  void OnCollisionEnter(const engine::Collision& c) override { collisions.push_back(c); }
  void OnTriggerEnter(engine::Collider& other) override { triggers.push_back(&other); }
};

// Made and stepped in support/physics_test_scene.cpp, so the tests need not see world.h.
class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene();
  ~PhysicsScene() override;

  engine::SceneObject* StaticBox(const char* name, const Vec3& position, const Vec3& size,
                                 int layer = 0, bool trigger = false) {
    engine::SceneObject* o = engine::CreateObject(world, name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }

  engine::SceneObject* Ball(const char* name, const Vec3& position, float radius = 0.5f,
                            int layer = 0) {
    engine::SceneObject* o = engine::CreateObject(world, name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    o->AddComponent<engine::Rigidbody>();
    return o;
  }

  // The object must have a Rigidbody, since the pointer is dereferenced unchecked.
  static engine::Rigidbody& Body(engine::SceneObject* o) {
    return *o->GetComponent<engine::Rigidbody>();
  }

  // One fixed physics step per frame.
  void Steps(int count);

 private:
  std::unique_ptr<engine::World> owned_;

 protected:
  engine::World& world;
  engine::PhysicsWorld& physics;
};

}  // namespace sliderun_test

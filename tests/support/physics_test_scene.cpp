/*
 * Builds a fresh world with its physics for a test and runs it forward in frames of one fixed time
 * step each.
 */
#include "engine/physics/physics_test_scene.h"

#include "engine/core/world.h"

namespace sliderun_test {

PhysicsScene::PhysicsScene()
    : owned_(std::make_unique<engine::World>()),
      world(*owned_),
      physics(engine::PhysicsWorld::Of(world)) {}

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::Steps(int count) {
  for (int i = 0; i < count; ++i) world.RunFrame(engine::Time::kFixedDeltaTime);
}

}  // namespace sliderun_test

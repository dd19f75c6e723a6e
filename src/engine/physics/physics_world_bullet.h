#pragma once
// Internal to the physics module: the Bullet objects behind a PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace engine {

struct PhysicsWorld::Bullet {
  // Layers, static pairs and a body's own colliders, decided when Bullet first pairs two objects
  // (also for continuous collision sweeps).
  struct Filter : btOverlapFilterCallback {
    const LayerMatrix* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  explicit Bullet(const LayerMatrix& layers);
  // Bullet's pools hold 4096 contact manifolds and 4096 pair algorithms by default (4 MB); a
  // race of five racers uses about 30 of each at most, on every shipped course. A pool that runs
  // dry hands out heap memory instead, so a busier scene still works.
  static constexpr int kPooledManifolds = 256;
  static constexpr int kPooledAlgorithms = 256;
  static btDefaultCollisionConstructionInfo PoolSizes();

  // Declaration order is construction order: the world goes first on destruction.
  Filter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
};

// A pair of colliders that began to touch in the last step; `points` as seen by `a`.
struct PhysicsWorld::Begin {
  uint32_t a = 0;
  uint32_t b = 0;
  std::vector<ContactPoint> points;
};

}  // namespace engine

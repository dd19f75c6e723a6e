/*
 * Implements the racer's ray-cast interface by forwarding both queries to one physics world chosen
 * at construction.
 */
#pragma once
// The racer's ray casts over the engine's physics world.
#include "race/racer_raycaster.h"

namespace engine {
class PhysicsWorld;
}

class PhysicsRacerRaycaster : public RacerRaycaster {
 public:
  explicit PhysicsRacerRaycaster(engine::PhysicsWorld& physics) : physics_(physics) {}

  std::vector<RacerRayHit> RaycastAll(const engine::Vec3& origin,
                                      const engine::Vec3& direction) override;
  std::optional<RacerRayHit> RaycastLayer(const engine::Vec3& origin, const engine::Vec3& direction,
                                          int layer) override;

 private:
  // Borrowed, not owned: the world must outlive this object.
  engine::PhysicsWorld& physics_;
};

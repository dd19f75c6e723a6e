/*
 * Runs the physics world's ray queries and copies each hit into a plain RacerRayHit, so the
 * racer's rules need no engine types.
 */
#include "race/physics_racer_raycaster.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace {

RacerRayHit ToRacerHit(const engine::RaycastHit& hit) {
  RacerRayHit out;
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = hit.distance;
  // A hit without a scene object keeps the defaults: an empty name, which matches no floor search,
  // and +X as its right axis.
  if (const engine::SceneObject* object = hit.gameObject()) {
    out.objectName = object->name();
    // Only the rotation is applied, so the object's scale does not change the vector's length.
    out.objectRight = object->transform().rotation() * engine::kRight;
  }
  return out;
}

}  // namespace

std::vector<RacerRayHit> PhysicsRacerRaycaster::RaycastAll(const engine::Vec3& origin,
                                                           const engine::Vec3& direction) {
  const std::vector<engine::RaycastHit> hits = physics_.RaycastAll(origin, direction);
  std::vector<RacerRayHit> out;
  out.reserve(hits.size());
  for (const engine::RaycastHit& hit : hits) out.push_back(ToRacerHit(hit));
  return out;
}

std::optional<RacerRayHit> PhysicsRacerRaycaster::RaycastLayer(const engine::Vec3& origin,
                                                               const engine::Vec3& direction,
                                                               int layer) {
  engine::RaycastHit hit;
  // The layer index becomes a one-bit mask here, and a miss is returned as nullopt, not as a
  // default hit.
  if (!physics_.Raycast(origin, direction, hit, engine::PhysicsWorld::kUnlimited,
                        engine::LayerBit(layer))) {
    return std::nullopt;
  }
  return ToRacerHit(hit);
}

/*
 * Supplies a sphere as collider shape, sized from the local radius and the object's scale.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/json_fields.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  // Setting the same radius again causes no shape change.
  if (radius == radius_) return;
  radius_ = radius;
  MarkShapeChanged();
}

void SphereCollider::Configure(const nlohmann::json& settings) {
  Collider::Configure(settings);
  json_fields::Read(settings, "radius", radius_, "SphereCollider");
}

ColliderShape SphereCollider::BuildShape(const Vec3& scale) const {
  const float largest = std::max({scale.x, scale.y, scale.z});
  ColliderShape shape;
  // Radius 0.5 at scale (1, 3, 2) gives 1.5; the floor keeps a zero radius valid.
  shape.shape = std::make_unique<btSphereShape>(std::max(std::abs(radius_) * largest, 0.001f));
  return shape;
}

}  // namespace engine

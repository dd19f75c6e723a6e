/*
 * Turns a local radius and the object's scale into a Bullet sphere, and marks the shape changed
 * when the radius is set to a new value.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/core/settings_reader.h"
#include "engine/physics/bullet_bridge.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  MarkShapeChanged();
}

void SphereCollider::Configure(const nlohmann::json& settings) {
  Collider::Configure(settings);
  SettingsReader(settings).Read("radius", radius_, AtLeast(0));
}

ColliderShape SphereCollider::BuildShape(const Vec3& scale) const {
  const float largest = std::max({scale.x, scale.y, scale.z});
  ColliderShape shape;
  // Radius 0.5 at scale (1, 3, 2) gives 1.5; the floor keeps a zero radius from making an empty
  // sphere.
  shape.shape = std::make_unique<btSphereShape>(std::max(std::abs(radius_) * largest, 0.001f));
  return shape;
}

}  // namespace engine

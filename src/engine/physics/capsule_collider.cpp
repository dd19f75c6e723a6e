/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule. The setters store a
 * value and mark the shape for rebuilding; the scaling and clamping of sizes wait until
 * BuildShape.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/json_fields.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  MarkShapeChanged();
}

void CapsuleCollider::Configure(const nlohmann::json& settings) {
  const char* owner = "CapsuleCollider";
  Collider::Configure(settings);
  json_fields::Read(settings, "radius", radius_, owner);
  json_fields::Read(settings, "height", height_, owner);
  if (auto it = settings.find("direction"); it != settings.end()) {
    // Compared as int64_t before narrowing, so 4294967297 is rejected instead of wrapping to 1.
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 2) {
      direction_ = it->get<int>();
    } else if (it->is_string() && (*it == "X" || *it == "Y" || *it == "Z")) {
      direction_ = it->get<std::string>()[0] - 'X';
    } else {
      json_fields::Complain(owner, "direction", "expected 0, 1, 2, \"X\", \"Y\" or \"Z\"");
    }
  }
}

ColliderShape CapsuleCollider::BuildShape(const Vec3& scale) const {
  const float along = scale[direction_];
  // A capsule's cross-section is round, so uneven scale takes the larger of the two other axes;
  // direction 1 looks at axes 2 and 0.
  const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  const float r = std::max(std::abs(radius_) * across, 0.001f);
  // Bullet's height is the cylinder without its caps: the defaults at scale 1 give 2 - 2 * 0.5 =
  // 1. A height below two radii gives 0, a sphere.
  const float cylinder = std::max(std::abs(height_) * along - 2 * r, 0.0f);
  ColliderShape shape;
  if (direction_ == 0) {
    shape.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  } else if (direction_ == 2) {
    shape.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  } else {
    shape.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  }
  return shape;
}

}  // namespace engine

/*
 * Stores a capsule's radius, end-to-end height and axis in local units. Setters flag the shape for
 * rebuilding, and BuildShape applies the object's scale when the physics world asks for a new
 * shape.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/settings_reader.h"
#include "engine/physics/bullet_bridge.h"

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
  Collider::Configure(settings);
  const SettingsReader read(settings);
  read.Read("radius", radius_, AtLeast(0));
  read.Read("height", height_, AtLeast(0));
  // The axis it stands along: its number or its name.
  const auto axis = [](const nlohmann::json& value, int& out) {
    std::string name;
    // "Y" gives 'Y' - 'X' = 1; lower-case or longer names fall through to the number parse, which
    // accepts 0 to 2.
    if (SettingsReader::Parse(value, name) && name.size() == 1 && name[0] >= 'X' &&
        name[0] <= 'Z') {
      out = name[0] - 'X';
      return true;
    }
    return SettingsReader::Parse(value, out, Between(0, 2));
  };
  read.Read("direction", direction_, axis, "0, 1, 2, \"X\", \"Y\" or \"Z\"");
}

ColliderShape CapsuleCollider::BuildShape(const Vec3& scale) const {
  const float along = scale[direction_];
  // A capsule has one radius, so the larger of the two cross scales wins.
  const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  const float r = std::max(std::abs(radius_) * across, 0.001f);
  // Bullet's height leaves out the caps: radius 0.5 and height 2 at scale 1 give 2 - 1 = 1. A
  // negative result becomes 0, which leaves a sphere.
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

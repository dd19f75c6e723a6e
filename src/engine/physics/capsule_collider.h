#pragma once
// A capsule around the collider's center. Template settings: "radius": 0.5, "height": 2 (end to
// end, caps included), "direction": 1 (the axis it runs along: 0 = X, 1 = Y, 2 = Z, or "X",
// "Y", "Z"), and those of every collider.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  void Configure(const nlohmann::json& settings) override;

 protected:
  ColliderShape BuildShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine

#pragma once
// A sphere around the collider's center; racers' trigger volumes change its radius while they
// run. Template settings: "radius": 0.5 (local units, times the largest world scale axis), and
// those of every collider.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  void Configure(const nlohmann::json& settings) override;

 protected:
  ColliderShape BuildShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine

#pragma once
// The ray casts a racer makes of the course: the ground ray under it each frame and the search
// for floor when it is put back after a fall. The physics binding installs one over the engine's
// physics world; tests install a course of their own.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct RacerRayHit {
  std::string objectName;  // the hit collider's scene object, as named
  engine::Vec3 point{0, 0, 0};
  engine::Vec3 normal{0, 1, 0};
  float distance = 0;
  engine::Vec3 objectRight{1, 0, 0};  // the hit object's +X axis in world axes
};

class RacerRaycaster {
 public:
  virtual ~RacerRaycaster() = default;
  // Every hit along an unlimited ray on all layers, in the physics world's own order.
  virtual std::vector<RacerRayHit> RaycastAll(const engine::Vec3& origin,
                                              const engine::Vec3& direction) = 0;
  // The first hit along an unlimited ray on one layer.
  virtual std::optional<RacerRayHit> RaycastLayer(const engine::Vec3& origin,
                                                  const engine::Vec3& direction, int layer) = 0;
};

#pragma once
// On a racer's child "GameObject", next to a navigation-mesh agent: asks the navigation mesh for
// a path to the racer's current target and reports, every frame, the flat direction towards the
// next point of that path that is not underfoot. Computer racers steer by it. The agent only
// plans; the object stays on its parent's origin.
//
// Needs on the same object: NavMeshAgent (taken, and enabled, before the first frame).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class NavMeshAgent;
}

class NavMeshDirComponent : public engine::Component {
 public:
  // Path points nearer than this (horizontally) are where the racer already is.
  static constexpr float MIN_MAGNITUDE = 0.1f;

  // Stands the agent on the object's position and drops its path.
  void ResetPath();
  // A point on the path about 1 ahead of the racer, or `position` without a path; the distance
  // argument is not used.
  engine::Vec3 GetPahtPos(const engine::Vec3& position, float distance);

  void Start() override;
  void Update() override;

  std::function<void(const engine::Vec3&)> DelegateNavMeshDir;
  std::function<engine::Vec3()> DelegateGetTargetPos;

 private:
  bool PathInvalid() const;

  engine::NavMeshAgent* navMeshAgent = nullptr;
};

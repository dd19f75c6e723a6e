/*
 * Feeds the target position to the navigation agent and passes on a direction taken from the
 * agent's path corners. Each Update sets the destination, puts the object back on its parent's
 * origin, then reads the corners, so directions are measured from the racer and not from where the
 * agent moved.
 */
#include "presentation/nav_mesh_dir_component.h"

#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh_agent.h"

using engine::Vec3;

namespace {

// How far along the path GetPahtPos looks.
constexpr float kPathSampleDistance = 1;

}  // namespace

void NavMeshDirComponent::Start() {
  navMeshAgent = gameObject().GetComponent<engine::NavMeshAgent>();
  if (navMeshAgent) navMeshAgent->SetEnabled(true);
}

bool NavMeshDirComponent::PathInvalid() const {
  // Dereferences the agent unchecked, so callers test navMeshAgent first.
  return navMeshAgent->pathStatus() == engine::NavMeshPathStatus::Invalid;
}

void NavMeshDirComponent::Update() {
  if (DelegateGetTargetPos) {
    const Vec3 target = DelegateGetTargetPos();
    if (navMeshAgent && !PathInvalid()) navMeshAgent->SetDestination(target);
  }
  engine::Transform& t = gameObject().transform();
  // Whatever the agent did, the object stays on the racer's origin.
  if (t.localPosition() != Vec3(0)) t.SetLocalPosition(Vec3(0));
  if (!navMeshAgent) return;
  const Vec3 p = t.position();
  for (const Vec3& c : navMeshAgent->corners()) {
    // Taking the object's own height makes the direction flat. From the origin, a corner at (0.05,
    // 2, 0) is 0.05 away and skipped, while (3, 1, 4) gives length 5 and direction (0.6, 0, 0.8).
    const Vec3 d = Vec3(c.x, p.y, c.z) - p;
    if (glm::length(d) > MIN_MAGNITUDE) {
      if (DelegateNavMeshDir) DelegateNavMeshDir(engine::Normalize(d));
      return;
    }
  }
  // Every corner underfoot: the racer keeps the direction it had.
}

void NavMeshDirComponent::ResetPath() {
  if (!navMeshAgent || !navMeshAgent->enabled()) return;
  navMeshAgent->Warp(gameObject().transform().position());
  if (!PathInvalid()) navMeshAgent->ResetPath();
}

Vec3 NavMeshDirComponent::GetPahtPos(const Vec3& position, float) {
  Vec3 point;
  if (navMeshAgent && !PathInvalid() &&
      navMeshAgent->SamplePathPosition(kPathSampleDistance, point)) {
    return point;
  }
  return position;
}

#include "presentation/course_distance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/nav/nav_mesh_world.h"
#include "engine/physics/box_collider.h"

namespace {

constexpr const char* kGoalColliderName = "GoalCollider";

const engine::SceneObject* FindNamed(const engine::SceneObject& object, const std::string& name) {
  if (object.name() == name) return &object;
  for (const auto& child : object.children()) {
    if (!child) continue;
    if (const engine::SceneObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

engine::Vec3 Horizontal(engine::Vec3 v) {
  v.y = 0;
  return glm::length(v) > 0 ? glm::normalize(v) : engine::Vec3(1, 0, 0);
}

constexpr float kLineMargin = 1.0f;  // a racer brushing the line's end still crosses it

}  // namespace

CourseDistance::CourseDistance(engine::World& world, const engine::Vec3& goalMarker)
    : world_(world), marker_(goalMarker) {
  for (const auto& root : engine::RootsOf(world)) {
    if (!root) continue;
    if (const engine::SceneObject* goal = FindNamed(*root, kGoalColliderName)) {
      linePoint_ = goal->transform().position();
      // The line runs along the goal volume's wider horizontal side; across it is the thin one.
      const auto* box = goal->GetComponent<engine::BoxCollider>();
      const engine::Vec3 size = box ? box->size() : engine::Vec3(1);
      const bool thinAlongX = size.x <= size.z;
      normal_ = Horizontal(
          goal->transform().TransformDirection({thinAlongX ? 1 : 0, 0, thinAlongX ? 0 : 1}));
      along_ = engine::Vec3(-normal_.z, 0, normal_.x);
      halfWidth_ = (thinAlongX ? size.z : size.x) / 2 + kLineMargin;
      // The racers head for the marker beyond the line: the normal points that way.
      if (glm::dot(marker_ - linePoint_, normal_) < 0) normal_ = -normal_;
      hasLine_ = true;
      return;
    }
  }
}

bool CourseDistance::WithinTheLine(const engine::Vec3& at) const {
  return std::abs(glm::dot(at - linePoint_, along_)) <= halfWidth_;
}

float CourseDistance::Crossing(const engine::Vec3& a, const engine::Vec3& b) const {
  const float da = PastTheLine(a), db = PastTheLine(b);
  if (da >= 0 || db < 0) return -1;
  const float t = -da / (db - da);
  return WithinTheLine(glm::mix(a, b, t)) ? t : -1;
}

float CourseDistance::ToGoalLine(const engine::Vec3& from) const {
  if (!hasLine_) return glm::distance(from, marker_);
  const bool atTheLine = WithinTheLine(from);
  if (atTheLine && PastTheLine(from) >= 0) return 0;
  const engine::NavMesh* mesh = engine::NavMeshWorld::Of(world_).navMesh();
  const engine::NavMeshPath path = mesh ? mesh->FindPath(from, marker_) : engine::NavMeshPath{};
  if (path.status == engine::NavMeshPathStatus::Invalid || path.corners.empty()) {
    // Off the mesh (in the air, say): straight across to the line.
    return atTheLine ? -PastTheLine(from) : glm::distance(from, linePoint_);
  }
  float along = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const engine::Vec3& a = path.corners[i - 1];
    const engine::Vec3& b = path.corners[i];
    // Only the part of the stretch before the line counts.
    if (const float t = Crossing(a, b); t >= 0) return along + glm::distance(a, b) * t;
    along += glm::distance(a, b);
  }
  // A partial path ends short of the line: the rest straight across.
  return along + std::max(0.0f, -PastTheLine(path.corners.back()));
}

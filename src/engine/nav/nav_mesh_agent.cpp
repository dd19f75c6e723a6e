/*
 * Plans from the object's place on the world's mesh and forgets the plan when that mesh is
 * replaced. CurrentMesh compares meshVersion_ with the world's version and resets the agent;
 * Follow compares followedVersion_ with the transform's and samples the mesh again. Both run, in
 * that order, before a path is planned or stepped along. The const getters cannot reset, so they
 * compare versions and hide stale state.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/nav/nav_mesh_world.h"

namespace engine {
namespace {

const NavMeshWorld* NavOf(const Component& c) {
  return NavMeshWorld::Find(c.gameObject().world());
}

}  // namespace

bool NavMeshAgent::MeshIsCurrent() const {
  const NavMeshWorld* nav = NavOf(*this);
  return nav && nav->navMesh() && nav->version() == meshVersion_;
}

const NavMesh* NavMeshAgent::CurrentMesh() {
  const NavMeshWorld* nav = NavOf(*this);
  if (!nav || !nav->navMesh()) return nullptr;
  if (nav->version() != meshVersion_) {
    meshVersion_ = nav->version();
    onMesh_ = false;
    followedVersion_ = ~uint64_t{0};
    DropPath(NavMeshPathStatus::Complete);
  }
  return nav->navMesh();
}

bool NavMeshAgent::Follow(const NavMesh& mesh) {
  const Transform& t = gameObject().transform();
  const uint64_t version = t.hierarchyVersion();
  if (version == followedVersion_ && onMesh_) return true;
  // Recorded even when the lookup below fails: an agent that already stood on this mesh keeps its
  // last place and does not search again until the object moves, while one not yet placed retries
  // on each call.
  followedVersion_ = version;
  Vec3 onMesh;
  if (mesh.SamplePosition(t.position(), onMesh)) {
    nextPosition_ = onMesh;
    onMesh_ = true;
  }
  return onMesh_;
}

void NavMeshAgent::DropPath(NavMeshPathStatus status) {
  hasPath_ = false;
  status_ = status;
  corners_.clear();
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!isActiveAndEnabled()) return false;
  destination_ = target;
  const NavMesh* mesh = CurrentMesh();
  if (!mesh || !Follow(*mesh)) {
    DropPath(NavMeshPathStatus::Invalid);
    return false;
  }
  NavMeshPath path = mesh->FindPath(nextPosition_, target);
  status_ = path.status;
  corners_ = std::move(path.corners);
  hasPath_ = status_ != NavMeshPathStatus::Invalid;
  return hasPath_;
}

bool NavMeshAgent::hasPath() const {
  return hasPath_ && MeshIsCurrent();
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  const NavMeshWorld* nav = NavOf(*this);
  if (!nav || !nav->navMesh()) return NavMeshPathStatus::Invalid;
  // On a version mismatch the answer is Complete, which is what CurrentMesh will set when it next
  // runs.
  return nav->version() == meshVersion_ ? status_ : NavMeshPathStatus::Complete;
}

std::span<const Vec3> NavMeshAgent::corners() const {
  // A view into corners_, so the next plan or drop invalidates it.
  return MeshIsCurrent() ? std::span<const Vec3>(corners_) : std::span<const Vec3>();
}

bool NavMeshAgent::isOnNavMesh() const {
  return onMesh_ && MeshIsCurrent();
}

bool NavMeshAgent::Warp(const Vec3& position) {
  const NavMesh* mesh = CurrentMesh();
  Vec3 onMesh;
  if (!mesh || !mesh->SamplePosition(position, onMesh)) return false;
  nextPosition_ = onMesh;
  onMesh_ = true;
  followedVersion_ = gameObject().transform().hierarchyVersion();  // stays until the object moves
  DropPath(NavMeshPathStatus::Complete);
  return true;
}

void NavMeshAgent::ResetPath() {
  DropPath(NavMeshPathStatus::Complete);
}

bool NavMeshAgent::SamplePathPosition(float maxDistance, Vec3& point) {
  const NavMesh* mesh = CurrentMesh();
  if (!mesh || !hasPath_ || corners_.empty() || !Follow(*mesh)) return false;
  const Vec3 from = nextPosition_;
  // The first corner ahead of where the agent stands now.
  Vec3 next = corners_.back();
  // Corner 0 is the start point, so it is skipped; corners within 0.01 of the agent are too, and
  // the last corner stands when none is farther.
  for (size_t i = 1; i < corners_.size(); ++i) {
    if (glm::length(corners_[i] - from) > 0.01f) {
      next = corners_[i];
      break;
    }
  }
  const Vec3 offset = next - from;
  const float length = glm::length(offset);
  // Never past the corner and never backwards: with the corner 3 away, a maxDistance of 0.5 covers
  // one sixth of the offset, 10 stops at 3, and -1 stays put.
  const float step = std::max(0.0f, std::min(maxDistance, length));
  // The length test avoids dividing by zero when the agent is on the corner itself.
  const Vec3 target = length > 1e-6f ? from + offset * (step / length) : from;
  return mesh->MoveAlongSurface(from, target, point);
}

void NavMeshAgent::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("radius", radius_, AtLeast(0));
  read.Read("height", height_, AtLeast(0));
  bool flag = enabled();
  if (read.Read("enabled", flag)) SetEnabled(flag);
}

}  // namespace engine

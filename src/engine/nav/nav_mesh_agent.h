#pragma once
// An agent that plans paths on the world's navigation mesh. It never moves its object: it stands
// where its object is (mapped onto the mesh), following it whenever the object moves, and plans
// from there. Off the mesh it keeps the last place it stood on. Without a mesh every path is
// invalid.
//
// Template settings: "radius": 0.4, "height": 1.6 (what the mesh was built for; informative),
// "enabled": true.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  // Plans a path to `target` now. False when there is none (the status is then Invalid), and
  // when the agent is disabled (nothing changes).
  bool SetDestination(const Vec3& target);
  const Vec3& destination() const { return destination_; }
  bool hasPath() const;
  // Complete also when the agent has no path; Invalid when there is no mesh.
  NavMeshPathStatus pathStatus() const;
  // From where the agent stood when it planned to the end of the path; empty without a path.
  std::span<const Vec3> corners() const;
  // Stands the agent on the mesh at `position` (no path search) and drops its path; false when
  // `position` is too far from the mesh.
  bool Warp(const Vec3& position);
  void ResetPath();
  // A point on the mesh at most `maxDistance` from the agent, towards the path's next corner;
  // false without a path.
  bool SamplePathPosition(float maxDistance, Vec3& point);
  // Where the agent stands, on the mesh.
  const Vec3& nextPosition() const { return nextPosition_; }
  bool isOnNavMesh() const;

  float radius() const { return radius_; }
  float height() const { return height_; }

  void Configure(const nlohmann::json& settings) override;
  void OnDisable() override { ResetPath(); }

 private:
  // The world's mesh, or null; forgets everything planned on a previous mesh.
  const NavMesh* CurrentMesh();
  bool MeshIsCurrent() const;
  // Maps the object's position onto the mesh if the object moved; whether the agent stands on it.
  bool Follow(const NavMesh& mesh);
  void DropPath(NavMeshPathStatus status);

  float radius_ = 0.4f;
  float height_ = 1.6f;
  Vec3 destination_{0};
  Vec3 nextPosition_{0};
  bool onMesh_ = false;
  bool hasPath_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::Complete;
  std::vector<Vec3> corners_;
  uint64_t meshVersion_ = ~uint64_t{0};
  uint64_t followedVersion_ = ~uint64_t{0};
};

}  // namespace engine

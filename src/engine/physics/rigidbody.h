#pragma once
// A simulated body. Its shape is made of the solid colliders on its object and on descendants
// that have no body of their own; its trigger colliders move with it. Its centre of mass is the
// centre of its solid colliders' bounds; position and rotation are its object's origin. Bodies
// never fall asleep.
//
// Template settings:
//   "mass": 1, "isKinematic": false, "useGravity": true, "drag": 0, "angularDrag": 0.05,
//   "collisionDetectionMode": "Discrete" | "Continuous" | "ContinuousDynamic" |
//                             "ContinuousSpeculative",
//   "constraints": ["FreezeRotation", "FreezePositionY", ...]  (names of RigidbodyConstraints)
//   "enabled": true
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;
struct PhysicsProxy;

enum class ForceMode {
  Force,           // continuous force over the step, divided by the mass
  Acceleration,    // continuous acceleration over the step, whatever the mass
  Impulse,         // instant change of momentum, divided by the mass
  VelocityChange,  // instant change of velocity, whatever the mass
};

// Every continuous mode sweeps a sphere inside the body's shape (around its centre of mass)
// through its motion each step, so a fast body does not pass through thin walls.
enum class CollisionDetectionMode {
  Discrete,
  Continuous,
  ContinuousDynamic,
  ContinuousSpeculative
};

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  // Kept above 0.0001.
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  // A kinematic body is moved only by the game (SetPosition, its transform) and
  // pushes dynamic bodies without being pushed.
  void SetIsKinematic(bool isKinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
  // Per second: each step scales the velocity by (1 - drag * 0.02).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);

  Vec3 position() const;
  Quat rotation() const;
  // Teleports the body (and its object) at once; the velocity is kept.
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);

  // Forces and impulses are applied by the next physics step (and only by that one).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  // Of the centre of mass, in world space.
  Vec3 worldCenterOfMass() const;
  // Velocity as it was before the last step (what contacts report).
  const Vec3& velocityBeforeStep() const { return velocityBeforeStep_; }

  void Configure(const nlohmann::json& settings) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  void ApplyMassProperties();
  void ApplyDetectionMode();
  void ApplyConstraints();
  void WritePoseToTransform();
  // The Bullet body sits at the centre of mass; the object at its origin.
  void PlaceBody(const Vec3& origin, const Quat& rotation);
  bool inWorld() const { return physics_ != nullptr; }
  bool TransformMovedSinceSync() const;

  float mass_ = 1;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // Requests for the next step.
  Vec3 force_{0};
  Vec3 acceleration_{0};
  Vec3 impulse_{0};
  Vec3 velocityChange_{0};
  Vec3 velocityBeforeStep_{0};

  // Managed by PhysicsWorld.
  PhysicsWorld* physics_ = nullptr;
  size_t registryIndex_ = 0;
  uint64_t syncedVersion_ = ~uint64_t{0};
  bool compoundChanged_ = false;
  Vec3 centerOfMass_{0};           // in the object's frame, unscaled
  std::vector<Collider*> solids_;  // compound children, in child order
  std::unique_ptr<PhysicsProxy> proxy_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
};

}  // namespace engine

#pragma once
// Base of the collider components. A collider whose object (or an ancestor) carries a Rigidbody
// moves with that body; any other collider is static, and moving its object's transform moves
// it. Its layer is its object's layer (a body's solid colliders take the body's object layer).
//
// Template settings common to all colliders:
//   "isTrigger": false    overlaps are reported through OnTriggerEnter and nothing is pushed
//   "enabled": true       a disabled collider takes no part in physics
//   "center": [0, 0, 0]   offset in the object's local space
//   "friction": 0.5, "bounciness": 0   combined with the other surface's by multiplication
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderShape;
struct PhysicsProxy;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider moves with, or null for a static collider (also while it takes no
  // part in physics).
  Rigidbody* attachedRigidbody() const { return body_; }

  // The collider's surface as world-space triangles (three corners each, counter-clockwise seen
  // from outside), for building navigation meshes. Spheres and capsules add nothing.
  virtual void AppendWorldTriangles(std::vector<Vec3>& out) const {}

  // World placement of the collider's center.
  Vec3 worldCenter() const;

  void Configure(const nlohmann::json& settings) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The Bullet shape around the collider's center, its sizes multiplied by `scale` (the
  // object's world scale).
  virtual ColliderShape BuildShape(const Vec3& scale) const = 0;
  // False for shapes Bullet cannot move (triangle meshes): left out of a body's solid shape.
  virtual bool CanMoveWithBody() const { return true; }
  // A size changed: the shape is rebuilt before the next step or query.
  void MarkShapeChanged();

 private:
  friend class PhysicsWorld;
  enum class Binding { None, Static, Follower, Compound };

  bool isTrigger_ = false;
  Vec3 center_{0};
  float friction_ = 0.5f;
  float bounciness_ = 0;

  // How the physics world holds this collider; owned here, managed by PhysicsWorld.
  PhysicsWorld* physics_ = nullptr;  // set while registered
  uint32_t id_ = 0;                  // per registration; contact pairs are keyed by it
  size_t registryIndex_ = 0;
  Binding binding_ = Binding::None;
  Rigidbody* body_ = nullptr;
  bool boundAsTrigger_ = false;
  bool bindingChanged_ = true;
  bool leftOut_ = false;  // a mesh under a body, reported once
  bool shapeChanged_ = true;
  Vec3 shapeScale_{0};
  uint64_t syncedVersion_ = ~uint64_t{0};
  Vec3 compoundPosition_{0};
  Quat compoundRotation_{1, 0, 0, 0};
  std::unique_ptr<PhysicsProxy> proxy_;
  std::unique_ptr<ColliderShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // Static and Follower bindings
};

}  // namespace engine

#pragma once
// The world's physics over Bullet. Colliders and bodies register themselves while they are
// enabled, so nothing needs setting up: the first component to ask makes it.
//
// One fixed step (after every component's FixedUpdate): bring Bullet up to date with the scene
// (moved static colliders, teleported bodies, new sizes and layers), apply the requested forces
// and gravity, step Bullet by 0.02 s, write the bodies' poses to their objects, then send
// OnCollisionEnter / OnTriggerEnter for every pair of colliders that began to touch.
//
// A pair begins when its surfaces come within kContactBeginDistance and lasts while Bullet keeps
// contact points for it (up to about 0.02 apart), so a resting body does not begin again every
// step. Solid contacts are reported when at least one side is a dynamic body; trigger overlaps
// when at least one side has a body (kinematic bodies included). Each side hears about it on its
// collider's object and, when different, on its body's object.
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_matrix.h"

namespace engine {

class Collider;
class Rigidbody;
class World;
class SceneObject;

class PhysicsWorld : public Subsystem {
 public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  static constexpr float kContactBeginDistance = 0.005f;

  // The world's physics; made with the project settings ("ProjectSettings/Physics") on first use.
  static PhysicsWorld& Of(World& world);
  FramePlace place() const override { return FramePlace::kPhysics; }

  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(World& world, float dt) override;
  // The step itself (always 0.02 s), for benchmarks and tools that drive physics alone.
  void Step();

  // Every collider along the ray, one hit each (its nearest), nearest first; ties in collider
  // registration order. An unlimited ray ends where the scene's bounds end.
  std::vector<RaycastHit> RaycastAll(
      const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
      uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The nearest hit on the layers of `layerMask`; false when there is none.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
               float maxDistance = kUnlimited, uint32_t layerMask = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  const LayerMatrix& layerMatrix() const { return settings_.layers; }
  void SetLayerMatrix(const LayerMatrix& matrix);
  const Vec3& gravity() const { return settings_.gravity; }
  void SetGravity(const Vec3& gravity) { settings_.gravity = gravity; }

  // Brings Bullet up to date with the scene; steps and queries call it themselves. Nothing to
  // do while no transform, layer, collider or body has changed since the last time.
  void SyncTransforms();

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Bullet;
  struct Begin;

  // A collider's or body's setting changed that the next sync must apply.
  void MarkSyncNeeded() { syncNeeded_ = true; }
  // Whether anything may have changed since the last sync (and notes the scene's state).
  bool TakeSceneChanges();
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void AddBodyToBullet(Rigidbody& body);
  void RemoveBodyFromBullet(Rigidbody& body);

  // Binding of colliders to Bullet objects (physics_binding.cpp).
  Rigidbody* FindBody(const SceneObject& object) const;
  void SyncBody(Rigidbody& body);
  void SyncCollider(Collider& collider);
  void SyncCompoundChild(Collider& collider);
  // Where a collider of a body sits in the body's object's frame (unscaled).
  void PlaceInBody(const Collider& collider, Vec3& position, Quat& rotation) const;
  void Bind(Collider& collider);
  void Unbind(Collider& collider);
  void AddColliderObject(Collider& collider);
  void RemoveColliderObject(Collider& collider);
  void PlaceColliderObject(Collider& collider);
  void RebuildShape(Collider& collider, const Vec3& scale);
  void RebuildCompound(Rigidbody& body);

  // Steps and events (physics_world.cpp, physics_contacts.cpp).
  void ApplyRequests();
  void WriteBackPoses();
  void CollectBegins(std::vector<Begin>& begins);
  void Dispatch(const std::vector<Begin>& begins);
  Collider* ColliderOf(const void* bulletObject, int childIndex) const;
  Collider* FindCollider(uint32_t id) const;

  PhysicsSettings settings_;
  std::unique_ptr<Bullet> bt_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::unordered_map<uint32_t, Collider*> byId_;
  uint32_t nextId_ = 1;
  std::vector<uint64_t> touching_;  // sorted pair keys of the pairs touching after the last step
  // The scene's transform stamp and layer change count at the last sync; null before the first
  // collider or body arrives.
  const World* world_ = nullptr;
  uint64_t syncedTransformStamp_ = 0;
  uint64_t syncedLayerChanges_ = 0;
  bool syncNeeded_ = true;
};

}  // namespace engine

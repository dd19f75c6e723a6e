#pragma once
// Internal to the physics module: conversions between the game's GLM types and Bullet's, and the
// record every Bullet collision object carries back to its components.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec3(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// Stored as the user pointer of every collision object we add to Bullet.
struct PhysicsProxy {
  enum class Kind {
    Static,    // a collider without a body: one collision object of its own
    Follower,  // a trigger collider of a body: its own object, moved with the body every step
    Body,      // a rigid body: a compound of its solid colliders
  };
  Kind kind = Kind::Static;
  Collider* collider = nullptr;  // Static and Follower
  Rigidbody* body = nullptr;     // Body, and the Follower's body
  int layer = 0;                 // the layer the object was added to Bullet with
};

// A collider's Bullet shape, with the triangle data a mesh shape points into (declared first so
// that it outlives the shape).
struct ColliderShape {
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
};

inline PhysicsProxy* ProxyOf(const btCollisionObject* object) {
  return static_cast<PhysicsProxy*>(object->getUserPointer());
}

}  // namespace engine

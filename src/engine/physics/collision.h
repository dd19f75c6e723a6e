#pragma once
// What a beginning contact or a ray hit reports to the game.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// One point of a contact, seen from the object that receives the event.
struct ContactPoint {
  Vec3 point{0};         // world position, halfway between the two surfaces
  Vec3 normal{0};        // unit, pointing from the other collider towards this one
  float separation = 0;  // negative while the surfaces overlap
};

// A solid contact that began in the last physics step, as seen by one of its two colliders.
struct Collision {
  Collider* thisCollider = nullptr;
  Collider* collider = nullptr;        // the other collider
  SceneObject* gameObject = nullptr;   // the other collider's object
  Rigidbody* rigidbody = nullptr;      // the other collider's body, or null when static
  std::vector<ContactPoint> contacts;  // at least one
  // This side's velocity minus the other side's, both as they were before the step that made
  // the contact (the step itself has already resolved them).
  Vec3 relativeVelocity{0};
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};      // faces the ray's origin
  float distance = 0;  // from the ray's origin along its direction
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;   // the collider's body, or null when static
  SceneObject* gameObject() const;  // the collider's object
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

// Bit i stands for physics layer i.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t LayerBit(int layer) {
  return 1u << (layer & 31);
}

}  // namespace engine

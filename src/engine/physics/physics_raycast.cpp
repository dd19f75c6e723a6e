// Ray casts: every collider along a ray, or the nearest one on some layers.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Collects every hit Bullet reports (one per compound child, several per triangle mesh).
struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Raw {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 normal;
  };
  std::vector<Raw> raws;
  bool ignoreTriggers = false;

  // The base test matches the object's layer bit against the ray's mask. Triggers are told apart
  // by their missing contact response, a flag AddColliderObject sets on them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !(ignoreTriggers && !object->hasContactResponse());
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    // For a compound the index is the child's, for a mesh the triangle's; without shape info it is
    // -1. ColliderOf ignores it for objects that are not bodies, so a triangle number is not
    // mistaken for a child.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const btVector3 normal =
        normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    raws.push_back({r.m_collisionObject, child, r.m_hitFraction, normal});
    // Bullet cuts the ray at the returned fraction; handing back the unchanged starting value of 1
    // leaves farther objects in reach.
    return m_closestHitFraction;  // keep going: we want them all
  }
};

// How far a ray from `origin` along unit `dir` runs inside the box; negative when it misses.
float ExitDistance(const Vec3& origin, const Vec3& dir, const Vec3& lo, const Vec3& hi) {
  // Slab test: the ray is inside the box between the latest entry and the earliest exit over the
  // three axes. From x = -2 along +x through a box from -1 to 1, t runs from 1 to 3 and the result
  // is 3. Starting `enter` at 0 makes a box behind the origin a miss.
  float enter = 0;
  float exit = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // Nearly parallel to these two faces: instead of dividing by almost zero, the origin must
    // already lie between them.
    if (std::abs(dir[axis]) < 1e-12f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return -1;
      continue;
    }
    float t0 = (lo[axis] - origin[axis]) / dir[axis];
    float t1 = (hi[axis] - origin[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
  }
  return exit >= enter ? exit : -1;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  const Vec3 dir = Normalize(direction);
  // Written as a negation so that a NaN distance also returns no hits; infinity passes and is cut
  // down below.
  if (dir == Vec3(0) || !(maxDistance > 0)) return hits;
  SyncTransforms();
  if (bt_->world.getNumCollisionObjects() == 0) return hits;
  // A long ray loses precision in Bullet's hit fraction: end it where the scene ends.
  btVector3 lo, hi;
  bt_->broadphase.getBroadphaseAabb(lo, hi);
  // The margin of 1 on each side gives a flat scene some thickness and puts the ray's end beyond
  // the last surface.
  const float inside = ExitDistance(origin, dir, ToVec3(lo) - Vec3(1), ToVec3(hi) + Vec3(1));
  if (inside < 0) return hits;
  const float length = std::min(maxDistance, inside);
  if (!(length > 0)) return hits;

  RayCollector collector;
  collector.m_collisionFilterGroup = -1;
  collector.m_collisionFilterMask = static_cast<int>(layerMask);
  collector.ignoreTriggers = triggers == QueryTriggerInteraction::Ignore;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  bt_->world.rayTest(from, to, collector);

  for (const RayCollector::Raw& raw : collector.raws) {
    Collider* collider = ColliderOf(raw.object, raw.child);
    if (!collider) continue;
    // The fraction is of the shortened ray, not of maxDistance: 0.25 of a length of 40 is 10.
    const float distance = raw.fraction * length;
    // Keeps one entry per collider: a nearer hit overwrites the earlier one in place, whatever
    // order Bullet reports them in.
    auto same = std::find_if(hits.begin(), hits.end(),
                             [collider](const RaycastHit& h) { return h.collider == collider; });
    if (same != hits.end() && same->distance <= distance) continue;
    RaycastHit hit{origin + dir * distance, Normalize(ToVec3(raw.normal)), distance, collider,
                   collider->attachedRigidbody()};
    if (same != hits.end()) {
      *same = hit;
    } else {
      hits.push_back(hit);
    }
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->id_ < y.collider->id_;
  });
  return hits;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  // Runs the full query and takes its first entry; `hit` keeps its old value on a miss.
  const auto hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace engine

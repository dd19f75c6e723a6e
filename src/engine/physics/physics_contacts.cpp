// Contact-begin and trigger-begin events: which pairs of colliders began to touch in a step,
// and who hears about it.
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// One contact point of a pair of colliders, `a` having the smaller id.
struct PointEntry {
  uint64_t key;
  uint32_t a;
  uint32_t b;
  ContactPoint onA;
};

// Puts `a` in the high half and `b` in the low half, so keys order by a, then b: ids 2 and 5 give
// 2 * 2^32 + 5 = 8589934597. The smaller id has to come first, or one pair would have two keys.
uint64_t PairKey(uint32_t a, uint32_t b) {
  return (uint64_t{a} << 32) | b;
}

ContactPoint Mirrored(const ContactPoint& p) {
  return {p.point, -p.normal, p.separation};
}

// Velocity at the start of the step, before requests and the solver changed it; a collider without
// a body counts as standing still.
Vec3 VelocityBefore(const Collider& c) {
  const Rigidbody* body = c.attachedRigidbody();
  return body ? body->velocityBeforeStep() : Vec3(0);
}

bool IsDynamic(const Rigidbody* body) {
  return body && !body->isKinematic();
}

// The components of the collider's object and, when it is another object, of its body's.
template <class Hook>
void SendTo(Collider& c, Hook hook) {
  SceneObject* targets[2] = {&c.gameObject(), nullptr};
  if (Rigidbody* body = c.attachedRigidbody(); body && &body->gameObject() != targets[0]) {
    targets[1] = &body->gameObject();
  }
  for (SceneObject* target : targets) {
    if (!target) continue;
    const auto& components = target->components();
    const size_t count = components.size();  // components added by a hook wait for next time
    // The list is live: a hook may also shorten it, hence the second test against the current
    // size.
    for (size_t i = 0; i < count && i < components.size(); ++i) {
      Component* component = components[i].get();
      if (component->isActiveAndEnabled()) hook(*component);
    }
  }
}

}  // namespace

SceneObject* RaycastHit::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}

void PhysicsWorld::CollectBegins(std::vector<Begin>& begins) {
  std::vector<PointEntry> entries;
  btCollisionDispatcher& dispatcher = bt_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& p = manifold->getContactPoint(j);
      Collider* c0 = ColliderOf(manifold->getBody0(), p.m_index0);
      Collider* c1 = ColliderOf(manifold->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Bullet's normal points from body 1 towards body 0.
      ContactPoint onC0{ToVec3((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                        ToVec3(p.m_normalWorldOnB), p.getDistance()};
      // Bullet may list the two objects in either order; ordering by id keeps the pair's key the
      // same from step to step.
      const bool swap = c0->id_ > c1->id_;
      const uint32_t a = swap ? c1->id_ : c0->id_;
      const uint32_t b = swap ? c0->id_ : c1->id_;
      entries.push_back({PairKey(a, b), a, b, swap ? Mirrored(onC0) : onC0});
    }
  }
  // Brings the points of a pair together and makes `touching` come out in ascending order, which
  // the binary search of the next step relies on. Being stable, it keeps a pair's points in the
  // order they were read.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const PointEntry& x, const PointEntry& y) { return x.key < y.key; });
  std::vector<uint64_t> touching;
  for (size_t i = 0; i < entries.size();) {
    size_t end = i;
    float nearest = entries[i].onA.separation;
    while (end < entries.size() && entries[end].key == entries[i].key) {
      nearest = std::min(nearest, entries[end].onA.separation);
      ++end;
    }
    const uint64_t key = entries[i].key;
    // Hysteresis: a pair begins only when really touching, then lasts while Bullet keeps points.
    const bool was = std::binary_search(touching_.begin(), touching_.end(), key);
    // With its nearest point at 0.004 a new pair begins (the limit is 0.005). At 0.015 it does not
    // and is not recorded, so it can still begin later; a pair already in touching_ stays without
    // a second event.
    if (was || nearest <= kContactBeginDistance) {
      touching.push_back(key);
      if (!was) {
        Begin begin{entries[i].a, entries[i].b, {}};
        for (size_t k = i; k < end; ++k) begin.points.push_back(entries[k].onA);
        begins.push_back(std::move(begin));
      }
    }
    i = end;
  }
  // Replaced after the loop, which still reads the previous step's keys. A pair without points
  // this step drops out and may begin again.
  touching_ = std::move(touching);
}

void PhysicsWorld::Dispatch(const std::vector<Begin>& begins) {
  for (const Begin& begin : begins) {
    // Looked up by id, since a hook of an earlier event may have unregistered either collider.
    Collider* a = FindCollider(begin.a);
    Collider* b = FindCollider(begin.b);
    if (!a || !b) continue;
    if (a->isTrigger() || b->isTrigger()) {
      SendTo(*a, [&](Component& c) {
        if (Collider* other = FindCollider(begin.b)) c.OnTriggerEnter(*other);
      });
      if (!(a = FindCollider(begin.a)) || !(b = FindCollider(begin.b))) continue;
      SendTo(*b, [&](Component& c) {
        if (Collider* other = FindCollider(begin.a)) c.OnTriggerEnter(*other);
      });
      continue;
    }
    // Static and kinematic sides alone make no collision event; trigger pairs were handled above
    // and skip this test.
    if (!IsDynamic(a->attachedRigidbody()) && !IsDynamic(b->attachedRigidbody())) continue;
    // Velocity of a as seen from b: a body moving at (10, 0, 0) into a static wall reports (10, 0,
    // 0), and the wall's side gets (-10, 0, 0).
    const Vec3 relative = VelocityBefore(*a) - VelocityBefore(*b);
    Collision seenByA{a, b, &b->gameObject(), b->attachedRigidbody(), begin.points, relative};
    SendTo(*a, [&](Component& c) { c.OnCollisionEnter(seenByA); });
    if (!(a = FindCollider(begin.a)) || !(b = FindCollider(begin.b))) continue;
    Collision seenByB{b, a, &a->gameObject(), a->attachedRigidbody(), {}, -relative};
    for (const ContactPoint& p : begin.points) seenByB.contacts.push_back(Mirrored(p));
    SendTo(*b, [&](Component& c) { c.OnCollisionEnter(seenByB); });
  }
}

}  // namespace engine

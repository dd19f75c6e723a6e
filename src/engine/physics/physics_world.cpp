/*
 * Advances the Bullet simulation one fixed step at a time and keeps it in line with the registered
 * colliders and bodies. A step syncs the scene into Bullet, applies the gathered forces,
 * simulates, copies poses back to the transforms and then reports new contacts. Registering a
 * collider only marks it for binding at the next sync, while unregistering takes it out of Bullet
 * at once, since the component may be about to be destroyed.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Objects of this module are added with mask -1, so this callback, not Bullet's masks, decides
// which of their pairs are kept.
bool PhysicsWorld::Bullet::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                           btBroadphaseProxy* p1) const {
  const PhysicsProxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const PhysicsProxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) {
    // Bullet's own temporary objects: its usual group test.
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }
  // Static colliders never meet each other, and a body never meets its own colliders.
  if (a->kind == PhysicsProxy::Kind::Static && b->kind == PhysicsProxy::Kind::Static) return false;
  // A follower's proxy names its body too, so this also keeps two triggers of one body apart.
  if (a->body && a->body == b->body) return false;
  return matrix->Collides(a->layer, b->layer);
}

btDefaultCollisionConstructionInfo PhysicsWorld::Bullet::PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledAlgorithms;
  return info;
}

PhysicsWorld::Bullet::Bullet(const LayerMatrix& layers)
    : config(PoolSizes()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  // A pointer, not a copy: it aims at the owner's settings_.layers, so an assignment in
  // SetLayerMatrix reaches the filter at once.
  filter.matrix = &layers;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(btVector3(0, 0, 0));  // gravity is applied per body, as a force
  // Static colliders sleep and are refreshed only when moved.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* physics = world.GetSubsystem<PhysicsWorld>()) return *physics;
  return *world.AddSubsystem(std::make_unique<PhysicsWorld>(PhysicsSettings::Load()));
}

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(std::move(settings)), bt_(std::make_unique<Bullet>(settings_.layers)) {}

// Each Unregister shortens its list, which ends the loops, and clears physics_, so a collider
// destroyed later does not call into a dead world.
PhysicsWorld::~PhysicsWorld() {
  // Normally every component has left already (the world sends destroy hooks first).
  while (!colliders_.empty()) Unregister(*colliders_.back());
  while (!bodies_.empty()) Unregister(*bodies_.back());
}

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
  settings_.layers = matrix;
  syncNeeded_ = true;
  // Bullet filters a pair when it first appears: put everything back in under the new table.
  for (Rigidbody* body : bodies_) {
    RemoveBodyFromBullet(*body);
    AddBodyToBullet(*body);
  }
  for (Collider* collider : colliders_) {
    // Compound children have no object of their own; they re-entered with their body above.
    if (!collider->object_) continue;
    RemoveColliderObject(*collider);
    AddColliderObject(*collider);
  }
}

void PhysicsWorld::FixedStep(World& world, float dt) {
  Step();
}

void PhysicsWorld::Step() {
  SyncTransforms();
  ApplyRequests();
  // The elapsed time equals the sub-step length, so each call simulates one sub-step and leaves no
  // remainder to interpolate.
  bt_->world.stepSimulation(Time::kFixedDeltaTime, 1, Time::kFixedDeltaTime);
  WriteBackPoses();
  std::vector<Begin> begins;
  CollectBegins(begins);
  Dispatch(begins);
}

void PhysicsWorld::ApplyRequests() {
  for (Rigidbody* b : bodies_) {
    btRigidBody& rb = *b->body_;
    b->velocityBeforeStep_ = ToVec3(rb.getLinearVelocity());
    if (!b->isKinematic_) {
      // Only the impulse depends on mass: with mass 2, an impulse of 4 and a velocity change of 1
      // give 4 / 2 + 1 = 3.
      const Vec3 dv = b->impulse_ / b->mass_ + b->velocityChange_;
      if (dv != Vec3(0))
        rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(dv) * rb.getLinearFactor());
      const Vec3 accel = b->acceleration_ + (b->useGravity_ ? settings_.gravity : Vec3(0));
      // Multiplying by mass cancels Bullet's division: under default gravity, mass 2 gets a force
      // of -19.62 and still accelerates at -9.81.
      rb.applyCentralForce(ToBt(b->force_ + accel * b->mass_));
    }
    // Cleared for kinematic bodies as well, so their ignored requests do not pile up until they
    // become dynamic.
    b->force_ = b->acceleration_ = b->impulse_ = b->velocityChange_ = Vec3(0);
  }
}

void PhysicsWorld::WriteBackPoses() {
  for (Rigidbody* b : bodies_) {
    if (!b->isKinematic_) b->WritePoseToTransform();  // the game places kinematic bodies
  }
}

void PhysicsWorld::Register(Collider& c) {
  world_ = &c.gameObject().world();
  syncNeeded_ = true;
  c.physics_ = this;
  // A fresh id per registration: after a disable and enable, the old id finds nothing.
  c.id_ = nextId_++;
  c.registryIndex_ = colliders_.size();
  colliders_.push_back(&c);
  byId_[c.id_] = &c;
  c.bindingChanged_ = true;
}

void PhysicsWorld::Unregister(Collider& c) {
  syncNeeded_ = true;
  Unbind(c);
  // The last entry fills the gap: removing index 1 of four moves index 3 there. If c is itself the
  // last, the assignments change nothing and pop_back drops it.
  Collider* last = colliders_.back();
  colliders_[c.registryIndex_] = last;
  last->registryIndex_ = c.registryIndex_;
  colliders_.pop_back();
  byId_.erase(c.id_);
  c.physics_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody& b) {
  world_ = &b.gameObject().world();
  syncNeeded_ = true;
  b.physics_ = this;
  b.registryIndex_ = bodies_.size();
  bodies_.push_back(&b);
  AddBodyToBullet(b);
  // Colliders below it now move with it (bound at the next sync).
  std::vector<Collider*> below;
  b.gameObject().GetComponentsInChildren(below, true);
  for (Collider* c : below) {
    if (c->physics_ == this) c->bindingChanged_ = true;
  }
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  syncNeeded_ = true;
  // Its colliders fall back to static (or to a body further up) at the next sync.
  for (Collider* c : colliders_) {
    if (c->body_ != &b) continue;
    // Done while b is still in Bullet, because unbinding a solid collider rebuilds b's compound.
    // Once physics_ is null, FindBody passes over b at the next sync.
    Unbind(*c);
    c->bindingChanged_ = true;
  }
  RemoveBodyFromBullet(b);
  Rigidbody* last = bodies_.back();
  bodies_[b.registryIndex_] = last;
  last->registryIndex_ = b.registryIndex_;
  bodies_.pop_back();
  b.physics_ = nullptr;
}

void PhysicsWorld::AddBodyToBullet(Rigidbody& b) {
  btRigidBody& rb = *b.body_;
  PhysicsProxy& proxy = *b.proxy_;
  proxy.kind = PhysicsProxy::Kind::Body;
  proxy.body = &b;
  proxy.layer = b.gameObject().layer();
  rb.setUserPointer(&proxy);
  const Transform& t = b.gameObject().transform();
  b.PlaceBody(t.position(), t.rotation());
  // Stops addRigidBody from giving the body the world's gravity; ApplyRequests adds gravity as a
  // force instead.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.ApplyMassProperties();
  b.ApplyConstraints();
  b.ApplyDetectionMode();
  b.SetDrag(b.drag_);
  bt_->world.addRigidBody(&rb, static_cast<int>(LayerBit(proxy.layer)), -1);
  rb.setGravity(btVector3(0, 0, 0));
  rb.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& b) {
  bt_->world.removeRigidBody(b.body_.get());
}

Collider* PhysicsWorld::FindCollider(uint32_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

Collider* PhysicsWorld::ColliderOf(const void* bulletObject, int childIndex) const {
  const PhysicsProxy* proxy = ProxyOf(static_cast<const btCollisionObject*>(bulletObject));
  if (!proxy) return nullptr;
  if (proxy->kind != PhysicsProxy::Kind::Body) return proxy->collider;
  const auto& solids = proxy->body->solids_;
  // RebuildCompound adds children in solids_ order, so a child index is also an index into
  // solids_. A lone convex collider can stand in for the compound, and an index outside the list
  // then means that one.
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size()) return solids[childIndex];
  return solids.size() == 1 ? solids[0] : nullptr;
}

}  // namespace engine

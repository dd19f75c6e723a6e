// How colliders and bodies are held in Bullet, and how Bullet follows the scene between steps.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

bool SameRotation(const Quat& a, const Quat& b) {
  return std::abs(glm::dot(a, b)) > 1 - 1e-6f;
}

}  // namespace

Rigidbody* PhysicsWorld::FindBody(const SceneObject& object) const {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (const auto& component : o->components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body && body->physics_ == this) return body;
    }
  }
  return nullptr;
}

bool PhysicsWorld::TakeSceneChanges() {
  bool changed = syncNeeded_;
  syncNeeded_ = false;
  if (world_) {
    changed = changed || world_->lastTransformStamp() != syncedTransformStamp_ ||
              world_->layerChanges() != syncedLayerChanges_;
    syncedTransformStamp_ = world_->lastTransformStamp();
    syncedLayerChanges_ = world_->layerChanges();
  }
  return changed;
}

void PhysicsWorld::SyncTransforms() {
  // With nothing changed a pass would only put every collider where it already is (Bullet then
  // changes nothing that a step or query reads).
  if (!TakeSceneChanges()) return;
  for (Rigidbody* body : bodies_) SyncBody(*body);
  for (Collider* collider : colliders_) SyncCollider(*collider);
  for (Rigidbody* body : bodies_) {
    if (body->compoundChanged_) RebuildCompound(*body);
  }
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
  const Transform& t = b.gameObject().transform();
  if (b.gameObject().layer() != b.proxy_->layer) {
    // Pairs are filtered by layer when they form: re-enter Bullet under the new layer.
    RemoveBodyFromBullet(b);
    AddBodyToBullet(b);
    return;
  }
  const uint64_t version = t.hierarchyVersion();
  if (version == b.syncedVersion_) return;
  // Moved from outside (the game set the transform): teleport.
  b.PlaceBody(t.position(), t.rotation());
  bt_->world.updateSingleAabb(b.body_.get());
}

void PhysicsWorld::SyncCollider(Collider& c) {
  if (c.bindingChanged_ || c.isTrigger_ != c.boundAsTrigger_) {
    c.bindingChanged_ = false;
    Unbind(c);
    Bind(c);
  }
  switch (c.binding_) {
    case Collider::Binding::None:
      return;
    case Collider::Binding::Compound:
      SyncCompoundChild(c);
      return;
    case Collider::Binding::Static:
    case Collider::Binding::Follower:
      break;
  }
  const Transform& t = c.gameObject().transform();
  // A follower moves with its body every step; a static collider when its transform changed.
  const uint64_t version = t.hierarchyVersion();
  const bool moved = c.binding_ == Collider::Binding::Follower || version != c.syncedVersion_;
  if (moved) {
    c.syncedVersion_ = version;
    if (t.lossyScale() != c.shapeScale_) c.shapeChanged_ = true;
  }
  if (c.shapeChanged_ || c.gameObject().layer() != c.proxy_->layer) {
    // Pairs are filtered by layer when they form: re-enter Bullet (contacts carry on).
    RemoveColliderObject(c);
    if (c.shapeChanged_) RebuildShape(c, t.lossyScale());
    AddColliderObject(c);
  } else if (moved) {
    PlaceColliderObject(c);
    bt_->world.updateSingleAabb(c.object_.get());
  }
}

void PhysicsWorld::SyncCompoundChild(Collider& c) {
  // Checked every step: bodies are few.
  if (c.gameObject().transform().lossyScale() != c.shapeScale_) c.shapeChanged_ = true;
  Vec3 position;
  Quat rotation;
  PlaceInBody(c, position, rotation);
  if (c.shapeChanged_ || !Approximately(position, c.compoundPosition_) ||
      !SameRotation(rotation, c.compoundRotation_)) {
    c.body_->compoundChanged_ = true;
  }
}

void PhysicsWorld::PlaceInBody(const Collider& c, Vec3& position, Quat& rotation) const {
  const Transform& t = c.gameObject().transform();
  if (&c.gameObject() == &c.body_->gameObject()) {
    position = c.center_ * t.lossyScale();
    rotation = Quat(1, 0, 0, 0);
    return;
  }
  const Transform& bt = c.body_->gameObject().transform();
  const Quat inverse = glm::inverse(bt.rotation());
  position = inverse * (c.worldCenter() - bt.position());
  rotation = inverse * t.rotation();
}

void PhysicsWorld::Bind(Collider& c) {
  Rigidbody* body = FindBody(c.gameObject());
  c.boundAsTrigger_ = c.isTrigger_;
  if (body && !c.isTrigger_ && !c.CanMoveWithBody()) {
    if (!c.leftOut_) {
      Log::Error("MeshCollider on \"" + c.gameObject().Path() +
                 "\": a triangle mesh cannot move with a rigid body; left out");
    }
    c.leftOut_ = true;
    return;
  }
  c.leftOut_ = false;
  c.body_ = body;
  if (body && !c.isTrigger_) {
    c.binding_ = Collider::Binding::Compound;
    body->solids_.push_back(&c);
    body->compoundChanged_ = true;
    return;
  }
  c.binding_ = body ? Collider::Binding::Follower : Collider::Binding::Static;
  const Transform& t = c.gameObject().transform();
  if (!c.shape_ || c.shapeChanged_ || t.lossyScale() != c.shapeScale_) {
    RebuildShape(c, t.lossyScale());
  }
  c.syncedVersion_ = t.hierarchyVersion();
  AddColliderObject(c);
}

void PhysicsWorld::Unbind(Collider& c) {
  switch (c.binding_) {
    case Collider::Binding::None:
      break;
    case Collider::Binding::Static:
    case Collider::Binding::Follower:
      RemoveColliderObject(c);
      c.object_.reset();
      break;
    case Collider::Binding::Compound: {
      auto& solids = c.body_->solids_;
      solids.erase(std::remove(solids.begin(), solids.end(), &c), solids.end());
      // At once: the compound must not keep pointing at this collider's shape.
      RebuildCompound(*c.body_);
      break;
    }
  }
  c.binding_ = Collider::Binding::None;
  c.body_ = nullptr;
}

void PhysicsWorld::AddColliderObject(Collider& c) {
  const bool follower = c.binding_ == Collider::Binding::Follower;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape_->shape.get());
  int flags =
      follower ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setFriction(c.friction_);
  object->setRestitution(c.bounciness_);
  PhysicsProxy& proxy = *c.proxy_;
  proxy.kind = follower ? PhysicsProxy::Kind::Follower : PhysicsProxy::Kind::Static;
  proxy.collider = &c;
  proxy.body = c.body_;
  proxy.layer = c.gameObject().layer();
  object->setUserPointer(&proxy);
  c.object_ = std::move(object);
  PlaceColliderObject(c);
  // Static colliders sleep (Bullet then skips their bounds every step); followers move always.
  c.object_->forceActivationState(follower ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  bt_->world.addCollisionObject(c.object_.get(), static_cast<int>(LayerBit(proxy.layer)), -1);
}

void PhysicsWorld::RemoveColliderObject(Collider& c) {
  if (c.object_) bt_->world.removeCollisionObject(c.object_.get());
}

void PhysicsWorld::PlaceColliderObject(Collider& c) {
  const btTransform pose = ToBt(c.worldCenter(), c.gameObject().transform().rotation());
  c.object_->setWorldTransform(pose);
  c.object_->setInterpolationWorldTransform(pose);
}

void PhysicsWorld::RebuildShape(Collider& c, const Vec3& scale) {
  c.shape_ = std::make_unique<ColliderShape>(c.BuildShape(glm::abs(scale)));
  c.shapeScale_ = scale;
  c.shapeChanged_ = false;
}

void PhysicsWorld::RebuildCompound(Rigidbody& b) {
  btRigidBody& rb = *b.body_;
  // Out of Bullet while its shape changes: pairs and their algorithms are made afresh.
  const bool inBullet = rb.getBroadphaseHandle() != nullptr;
  if (inBullet) bt_->world.removeRigidBody(&rb);
  rb.setCollisionShape(b.compound_.get());
  btCompoundShape& compound = *b.compound_;
  while (compound.getNumChildShapes() > 0) {
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  }
  // Place the children in the object's frame and find the centre of their bounds.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 hi = -lo;
  for (size_t i = 0; i < b.solids_.size(); ++i) {
    Collider& c = *b.solids_[i];
    const Vec3 scale = c.gameObject().transform().lossyScale();
    if (!c.shape_ || c.shapeChanged_ || scale != c.shapeScale_) RebuildShape(c, scale);
    PlaceInBody(c, c.compoundPosition_, c.compoundRotation_);
    btVector3 childLo, childHi;
    c.shape_->shape->getAabb(ToBt(c.compoundPosition_, c.compoundRotation_), childLo, childHi);
    lo.setMin(childLo);
    hi.setMax(childHi);
  }
  // Keep the object where it is while the body's centre moves.
  const Vec3 origin = b.position();
  const Quat rotation = b.rotation();
  b.centerOfMass_ = b.solids_.empty() ? Vec3(0) : ToVec3((lo + hi) * 0.5f);
  for (Collider* c : b.solids_) {
    compound.addChildShape(ToBt(c->compoundPosition_ - b.centerOfMass_, c->compoundRotation_),
                           c->shape_->shape.get());
  }
  compound.recalculateLocalAabb();
  // One convex collider around the centre (a racer's capsule) is used as it is: Bullet sweeps
  // only convex bodies in continuous mode.
  if (b.solids_.size() == 1 && SameRotation(b.solids_[0]->compoundRotation_, Quat(1, 0, 0, 0)) &&
      b.solids_[0]->shape_->shape->isConvex()) {
    rb.setCollisionShape(b.solids_[0]->shape_->shape.get());
  }
  b.compoundChanged_ = false;
  // Bullet has one surface per object: the first solid collider's.
  rb.setFriction(b.solids_.empty() ? 0.5f : b.solids_[0]->friction_);
  rb.setRestitution(b.solids_.empty() ? 0.0f : b.solids_[0]->bounciness_);
  b.ApplyMassProperties();
  b.ApplyDetectionMode();
  b.PlaceBody(origin, rotation);
  if (inBullet) {
    bt_->world.addRigidBody(&rb, static_cast<int>(LayerBit(b.proxy_->layer)), -1);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  }
}

}  // namespace engine

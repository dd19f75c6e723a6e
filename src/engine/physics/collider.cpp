/*
 * Holds the settings shared by colliders and tells the physics world when they change. physics_ is
 * set from registration in OnEnable until Unregister; while it is null, setters only store values
 * and flags for a later binding.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() : proxy_(std::make_unique<PhysicsProxy>()) {}

// Unregistering here makes Bullet let go of object_ and shape_ before they are freed. After
// OnDisable physics_ is already null and nothing is left to do.
Collider::~Collider() {
  if (physics_) physics_->Unregister(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  if (physics_) physics_->MarkSyncNeeded();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  syncedVersion_ = ~uint64_t{0};  // placed again at the next sync
  if (physics_) physics_->MarkSyncNeeded();
}

void Collider::MarkShapeChanged() {
  shapeChanged_ = true;
  if (physics_) physics_->MarkSyncNeeded();
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  if (object_) {
    object_->setFriction(friction);
  } else {
    MarkShapeChanged();  // a body takes its surface when its shape is rebuilt
  }
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (object_) {
    object_->setRestitution(bounciness);
  } else {
    MarkShapeChanged();
  }
}

Vec3 Collider::worldCenter() const {
  return gameObject().transform().TransformPoint(center_);
}

void Collider::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  // Flags go through a copy and the setter, so that a registered collider's world hears of the
  // change.
  bool flag = isTrigger_;
  if (read.Read("isTrigger", flag)) SetIsTrigger(flag);
  flag = enabled();
  if (read.Read("enabled", flag)) SetEnabled(flag);
  read.Read("center", center_);
  read.Read("friction", friction_, AtLeast(0));
  read.Read("bounciness", bounciness_, Between(0, 1));
}

void Collider::OnEnable() {
  // Of creates the physics world on first use. Register only queues the collider; Bullet receives
  // it at the next sync.
  PhysicsWorld::Of(gameObject().world()).Register(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

}  // namespace engine

/*
 * Mirrors a body's settings, velocity and pose into one Bullet body that lives as long as the
 * component. Setters store a value and push it to Bullet, though mass and kinematic state are
 * pushed only while the body is in a PhysicsWorld. AddForce just adds to sums that wait for the
 * next step. Poses go both ways: SetPosition and SetRotation write the transform and then Bullet,
 * WritePoseToTransform copies Bullet's result back. Both paths record the transform's version in
 * `syncedVersion_`, so a differing version means someone else moved the object.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kMinMass = 0.0001f;

// Bullet scales velocity by (1 - damping)^dt; we want (1 - drag * dt) per fixed step.
float BulletDamping(float drag) {
  // Drag 0.05 gives 1 - 0.05 * 0.02 = 0.999 per step; over the 50 steps of a second that is about
  // 0.951, so the damping is about 0.049. Drag of 50 or more clamps to 0 here, giving damping 1,
  // which stops the body each step.
  const float perStep = std::clamp(1 - drag * Time::kFixedDeltaTime, 0.0f, 1.0f);
  return std::clamp(1 - std::pow(perStep, 1 / Time::kFixedDeltaTime), 0.0f, 1.0f);
}

constexpr Choice<CollisionDetectionMode> kDetectionModes[] = {
    {"Discrete", CollisionDetectionMode::Discrete},
    {"Continuous", CollisionDetectionMode::Continuous},
    {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
    {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}};

// Adds the named flag to those already in `out`; the match is exact, case included, and an unknown
// name leaves `out` alone.
bool AddConstraint(const std::string& name, RigidbodyConstraints& out) {
  static const std::pair<const char*, RigidbodyConstraints> kFlags[] = {
      {"None", RigidbodyConstraints::None},
      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
      {"FreezePosition", RigidbodyConstraints::FreezePosition},
      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
      {"FreezeAll", RigidbodyConstraints::FreezeAll}};
  for (const auto& [text, flag] : kFlags) {
    if (name == text) {
      out = out | flag;
      return true;
    }
  }
  return false;
}

// ["FreezeRotation", "FreezePositionY"]: the flags together.
bool ParseConstraints(const nlohmann::json& value, RigidbodyConstraints& out) {
  if (!value.is_array()) return false;
  // Gathered in a local so that one bad name leaves `out` unchanged. An empty list yields None;
  // the example above yields 112 | 4 = 116.
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  for (const auto& name : value) {
    if (!name.is_string() || !AddConstraint(name.get<std::string>(), constraints)) return false;
  }
  out = constraints;
  return true;
}

}  // namespace

Rigidbody::Rigidbody()
    : proxy_(std::make_unique<PhysicsProxy>()), compound_(std::make_unique<btCompoundShape>()) {
  // Bullet keeps only a raw pointer to the compound, so `compound_` must be declared before
  // `body_` to outlive it. With no motion state, poses are read from the body directly.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
}

// PhysicsWorld holds plain pointers to its bodies, so one that is still registered has to leave
// before its memory goes.
Rigidbody::~Rigidbody() {
  if (physics_) physics_->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  if (inWorld() && !isKinematic_) ApplyMassProperties();  // a kinematic body has no mass
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  if (isKinematic == isKinematic_) return;
  isKinematic_ = isKinematic;
  if (inWorld()) ApplyMassProperties();
}

// Bullet sets linear and angular damping in one call, so the unchanged one is passed again.
void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  detection_ = mode;
  ApplyDetectionMode();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  ApplyConstraints();
}

Vec3 Rigidbody::velocity() const {
  return ToVec3(body_->getLinearVelocity());
}

// The linear factor is 0 on frozen axes: with FreezePositionY, (3, 5, 0) becomes (3, 0, 0).
void Rigidbody::SetVelocity(const Vec3& velocity) {
  body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
}

Vec3 Rigidbody::position() const {
  if (!inWorld()) return gameObject().transform().position();
  const btTransform& t = body_->getWorldTransform();
  // With the centre of mass at (0, 1, 0), no rotation and Bullet's origin at (4, 3, 0), the object
  // sits at (4, 2, 0).
  return ToVec3(t.getOrigin()) - ToQuat(t.getRotation()) * centerOfMass_;
}

Quat Rigidbody::rotation() const {
  if (!inWorld()) return gameObject().transform().rotation();
  return ToQuat(body_->getWorldTransform().getRotation());
}

Vec3 Rigidbody::worldCenterOfMass() const {
  return position() + rotation() * centerOfMass_;
}

// A move of the object that Bullet has not caught up with yet wins over the body's old pose.
bool Rigidbody::TransformMovedSinceSync() const {
  return gameObject().transform().hierarchyVersion() != syncedVersion_;
}

void Rigidbody::SetPosition(const Vec3& position) {
  // Read before the transform is written, since that write would itself count as a move. The
  // rotation kept is the transform's if it moved since the last sync, otherwise Bullet's.
  const Quat keep = TransformMovedSinceSync() ? gameObject().transform().rotation() : rotation();
  gameObject().transform().SetPosition(position);
  if (inWorld()) PlaceBody(position, keep);
}

void Rigidbody::SetRotation(const Quat& rotation) {
  const Vec3 keep = TransformMovedSinceSync() ? gameObject().transform().position() : position();
  gameObject().transform().SetRotation(rotation);
  if (inWorld()) PlaceBody(keep, rotation);
}

// Expects the transform to be written already, because it records the current version as synced.
// Velocity is not touched.
void Rigidbody::PlaceBody(const Vec3& origin, const Quat& rotation) {
  const btTransform pose = ToBt(origin + rotation * centerOfMass_, rotation);
  body_->setWorldTransform(pose);
  // Placed, not moved: no velocity comes from the jump, and the transform is in step again.
  body_->setInterpolationWorldTransform(pose);
  body_->activate(true);
  syncedVersion_ = gameObject().transform().hierarchyVersion();
}

// Requests add up per mode, leaving mass and step length to be applied later. Those made outside
// the world or on a kinematic body are dropped, not kept for later.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!inWorld() || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += force;
      break;
  }
}

void Rigidbody::WritePoseToTransform() {
  Transform& t = gameObject().transform();
  t.SetPosition(position());
  t.SetRotation(rotation());
  // Taken after both writes; otherwise the body's own motion would look like a teleport at the
  // next sync.
  syncedVersion_ = t.hierarchyVersion();
}

void Rigidbody::ApplyMassProperties() {
  btRigidBody& rb = *body_;
  if (isKinematic_) {
    // Zero mass means zero inverse mass in Bullet, so contacts cannot push the body.
    rb.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps marks a massless body static; it is kinematic, which Bullet must still move.
    rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                         ~btCollisionObject::CF_STATIC_OBJECT);
    // Bullet derives a kinematic body's velocity from the gap between these two poses; making them
    // equal avoids a false velocity from an old pose.
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
  } else {
    // Without solid colliders the inertia stays zero, which Bullet takes as no rotation from
    // torque.
    btVector3 inertia(0, 0, 0);
    if (compound_->getNumChildShapes() > 0)
      rb.getCollisionShape()->calculateLocalInertia(mass_, inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                    btCollisionObject::CF_STATIC_OBJECT));
    rb.setMassProps(mass_, inertia);
  }
  // The world-space inertia depends on the values just set and on the current rotation, so it has
  // to be recomputed.
  rb.updateInertiaTensor();
  // A plain setActivationState cannot leave DISABLE_DEACTIVATION, and bodies must never sleep.
  rb.forceActivationState(DISABLE_DEACTIVATION);
  rb.activate(true);
}

void Rigidbody::ApplyDetectionMode() {
  btRigidBody& rb = *body_;
  // A radius of 0 leaves the motion threshold at 0, which turns Bullet's sweep off.
  float radius = 0;
  if (detection_ != CollisionDetectionMode::Discrete && compound_->getNumChildShapes() > 0) {
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // The thinnest half extent decides: bounds of 2 x 1 x 4 give 0.5, so sweeps start once a step
    // moves more than 0.25 and use a sphere of radius 0.4.
    radius = std::min({half.x(), half.y(), half.z()});
  }
  // The swept sphere stays inside the shape, so it only stops what the shape would have hit.
  rb.setCcdMotionThreshold(radius * 0.5f);
  rb.setCcdSweptSphereRadius(radius * 0.8f);
}

// Tests single axes, so combined flags need no case of their own: FreezePosition (14 = 2 + 4 + 8)
// zeroes all three linear factors and leaves the angular ones at 1.
void Rigidbody::ApplyConstraints() {
  auto factor = [this](RigidbodyConstraints flag) {
    return HasFlag(constraints_, flag) ? 0.0f : 1.0f;
  };
  body_->setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                   factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
  body_->setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                    factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
}

void Rigidbody::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  // Reloaded with the current setting before each numeric read; the setters then bring Bullet up
  // to date.
  float value = mass_;
  if (read.Read("mass", value, AtLeast(kMinMass))) SetMass(value);
  read.Read("isKinematic", isKinematic_);
  read.Read("useGravity", useGravity_);
  value = drag_;
  if (read.Read("drag", value, AtLeast(0))) SetDrag(value);
  value = angularDrag_;
  if (read.Read("angularDrag", value, AtLeast(0))) SetAngularDrag(value);
  bool flag = enabled();
  if (read.Read("enabled", flag)) SetEnabled(flag);
  read.Read("collisionDetectionMode", detection_, kDetectionModes);
  RigidbodyConstraints constraints = constraints_;
  if (read.Read("constraints", constraints, ParseConstraints, "a list of constraint names")) {
    SetConstraints(constraints);
  }
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(gameObject().world()).Register(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

}  // namespace engine

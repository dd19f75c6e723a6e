/*
 * Stores placement as local values and works out world values on demand by walking up the parents,
 * so each world query costs more the deeper the object sits. World setters convert into the
 * parent's space and go through the local setters, which stamp the change. A stamp marks this
 * transform alone; descendants notice it through hierarchyVersion.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Stamp();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Stamp();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Stamp();
}

Mat4 Transform::localMatrix() const {
  // Points are scaled first, then turned, then moved: unrotated, with scale 2 and position x = 5,
  // local x = 1 lands at 7, not 12.
  Mat4 m = glm::translate(Mat4(1), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().localToWorldMatrix() * localMatrix() : localMatrix();
}

Mat4 Transform::worldToLocalMatrix() const {
  // Needs nonzero scale on every axis up the chain, or there is no inverse.
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  const SceneObject* parent = owner_.parent();
  // Uses the parent's matrix, since this object's own already includes localPosition_.
  return parent ? parent->transform().TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::SetPosition(const Vec3& world) {
  const SceneObject* parent = owner_.parent();
  SetLocalPosition(parent ? parent->transform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
  const SceneObject* parent = owner_.parent();
  // Solves world = parent * local; quaternion products do not commute, so the inverse must stay on
  // the left.
  SetLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1));
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
  return rotation() * local;
}

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::Stamp() {
  version_ = owner_.world().NextTransformStamp();
}

uint64_t Transform::hierarchyVersion() const {
  uint64_t latest = version_;
  for (const SceneObject* p = owner_.parent(); p; p = p->parent()) {
    // Stamps compare across objects because they share the world's counter: own 5, parent 9 gives
    // 9.
    latest = std::max(latest, p->transform().version_);
  }
  return latest;
}

}  // namespace engine

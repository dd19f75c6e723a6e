#pragma once
// Local position, rotation and scale of a scene object relative to its parent, and the world
// placement derived from the chain of parents.
#include "engine/core/math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerDegrees(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetEulerAngles(const Vec3& e) { SetRotation(EulerDegrees(e)); }
  // Scale along each axis in the world, ignoring shear.
  Vec3 lossyScale() const;

  Mat4 localMatrix() const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;  // rotation only
  Vec3 InverseTransformDirection(const Vec3& world) const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  // The stamp of this transform's last change (a move, a turn, a new scale, a new parent), from
  // the world's one increasing counter; 0 when never changed.
  uint64_t version() const { return version_; }
  // The largest stamp along the parent chain: it differs from a value read earlier exactly when
  // the world placement may have moved since (physics uses it to move static colliders, the
  // renderer and animation to skip objects that did not move).
  uint64_t hierarchyVersion() const;

 private:
  void Stamp();

  SceneObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  uint64_t version_ = 0;
};

}  // namespace engine

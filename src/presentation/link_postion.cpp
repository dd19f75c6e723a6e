/*
 * Places its own object relative to a followed target by multiplying three matrices and splitting
 * the product into position, rotation and scale. The target is a handle resolved at each update,
 * and its loss, or models that are not yet set up, leaves the object where it was.
 */
#include "presentation/link_postion.h"

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "race/ingame_camera_model.h"
#include "race/ingame_character_model.h"
#include "registry/model_manager.h"

namespace {

engine::Mat4 Trs(const engine::Vec3& t, const engine::Quat& r, const engine::Vec3& s) {
  return glm::translate(engine::Mat4(1), t) * glm::mat4_cast(r) * glm::scale(engine::Mat4(1), s);
}

}  // namespace

void LinkPostion::SetTarget(engine::SceneObject* target) {
  target_ = target ? target->handle() : engine::ObjectHandle{};
}

engine::SceneObject* LinkPostion::Target() const {
  return engine::Resolve(gameObject().world(), target_);
}

void LinkPostion::UpdateTransform() {
  engine::SceneObject* target = Target();
  if (!target || !ModelManager::initialized()) return;
  const float yaw = ModelManager::IngamePlayerModel().DelayRotateY;
  const IngameCameraModel& camera = ModelManager::IngameCameraModel();
  const engine::Transform& t = target->transform();
  // Only the target's position and scale are used; its own rotation is left out, so its pitch and
  // roll do not tilt the camera.
  const engine::Mat4 a = Trs(t.position(), engine::EulerDegrees(0, yaw, 0), t.lossyScale());
  const engine::Mat4 b = glm::mat4_cast(engine::EulerDegrees(0, 90, 0));
  const engine::Mat4 c =
      Trs(camera.TargetPosOffset, engine::EulerDegrees(camera.CameraRot), engine::Vec3(1));
  // Applied right to left: with yaw 0 and scale 1, an offset of (0, 0, -5) is quarter-turned to
  // (-5, 0, 0), then added to the target's position.
  const engine::Mat4 m = a * b * c;
  const engine::Vec3 x{m[0]}, y{m[1]}, z{m[2]};
  const engine::Vec3 scale{glm::length(x), glm::length(y), glm::length(z)};
  // Dividing each column by its length takes the scale out, since quat_cast expects a pure
  // rotation.
  const glm::mat3 rotation{x / scale.x, y / scale.y, z / scale.z};
  engine::Transform& self = gameObject().transform();
  self.SetLocalPosition(engine::Vec3(m[3]));
  self.SetLocalRotation(glm::normalize(glm::quat_cast(rotation)));
  self.SetLocalScale(scale);
}

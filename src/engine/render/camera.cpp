/*
 * Turns a camera's settings and its object's pose into view and projection matrices, and maps
 * points between screen and world. VerticalFov settles the angle for a given aspect, and both the
 * projection and the screen mapping go through it, so drawing and picking agree. Awake lists the
 * camera in its world, which is where Main looks for it.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/world_services.h"

namespace engine {

Camera::Camera() = default;

void Camera::Awake() {
  ListInWorld(typeid(Camera));
}

Camera::~Camera() = default;

void Camera::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("fov", fov, Between(1, 179));
  read.Read("near", nearClip, AtLeast(0.001));
  read.Read("far", farClip, AtLeast(0.002));
  read.Read("minHorizontalFov", minHorizontalFov, Between(0, 179));  // 0: no least width
  read.Read("maxHorizontalFov", maxHorizontalFov, Between(0, 179));  // 0: no widest
  read.Read("fogStart", fogStart);
  read.Read("fogEnd", fogEnd);
  read.Read("clearColor", clearColor);
  read.Read("skyTop", skyTop);
  read.Read("skyBottom", skyBottom);
  // With near 10 and far 5, far becomes 20; it also keeps far beyond near, as the projection's
  // division needs.
  farClip = std::max(farClip, nearClip * 2);  // a depth range the depth buffer can split
}

Camera* Camera::Main(const World& world) {
  for (Component* c : Listed(world, typeid(Camera))) {
    if (c->isActiveAndEnabled()) return static_cast<Camera*>(c);
  }
  return nullptr;
}

Mat4 ViewFromPose(const Vec3& eye, const Quat& rotation) {
  // The object's local axes are right, up, forward; GL's view space has forward along -Z.
  const Mat4 toLocal =
      glm::transpose(glm::mat4_cast(glm::normalize(rotation))) * glm::translate(Mat4(1), -eye);
  // A point 5 units ahead has local z 5 and view z -5.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * toLocal;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = gameObject().transform();
  return ViewFromPose(t.position(), t.rotation());
}

float Camera::VerticalFov(float aspect) const {
  if (aspect <= 0) aspect = 1;
  // tan of a half angle: horizontal = vertical * aspect.
  const auto halfTan = [](float degrees) { return std::tan(glm::radians(degrees) * 0.5f); };
  // The limits are compared as half-angle tangents, where aspect is a plain factor. With fov 40,
  // aspect 0.5 and a minimum of 30, 0.364 rises to 0.268 / 0.5 = 0.536, about 56 degrees. The
  // maximum is applied last, so it wins if the two conflict.
  float tanV = halfTan(fov);
  if (minHorizontalFov > 0) tanV = std::max(tanV, halfTan(minHorizontalFov) / aspect);
  if (maxHorizontalFov > 0) tanV = std::min(tanV, halfTan(maxHorizontalFov) / aspect);
  return std::clamp(glm::degrees(2 * std::atan(tanV)), 1.0f, 179.0f);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(VerticalFov(aspect)), aspect > 0 ? aspect : 1.0f, nearClip,
                          farClip);
}

Vec3 Camera::ScreenToWorldPoint(const Vec2& pixel, float distance, const Vec2& screenSize) const {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  // Half the height of the visible plane at that distance; nx and ny run from -1 to 1 across it,
  // so the middle pixel lands straight ahead.
  const float halfH = std::tan(glm::radians(VerticalFov(aspect)) * 0.5f) * distance;
  const float nx = screenSize.x > 0 ? pixel.x / screenSize.x * 2 - 1 : 0;
  const float ny = screenSize.y > 0 ? pixel.y / screenSize.y * 2 - 1 : 0;
  const Transform& t = gameObject().transform();
  return t.position() + t.forward() * distance + t.right() * (nx * halfH * aspect) +
         t.up() * (ny * halfH);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  const Vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * Vec4(world, 1);
  const Vec3 local = gameObject().transform().InverseTransformPoint(world);
  // A point in the plane through the eye has no projection, so the divide is skipped. Points
  // behind the camera do get pixel values, mirrored by the negative w, so callers should check the
  // sign of z.
  if (clip.w == 0) return {0, 0, local.z};
  const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
  return {(ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y, local.z};
}

}  // namespace engine

#include "engine/render/shadow_fit.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"

namespace engine {

ShadowFit FitShadow(const Mat4& cameraView, float fovDegrees, float aspect, float nearClip,
                    float distance, const Vec3& lightDir, int mapSize, float casterReach) {
  // The bounding sphere of the view slice: its size does not change as the camera turns, so
  // the texel size, and with it the shadow's edges, stay the same.
  const float tanH = std::tan(glm::radians(fovDegrees) * 0.5f);
  const float tanW = tanH * aspect;
  const float farD = std::max(distance, nearClip + 0.01f);
  const float k2 = tanH * tanH + tanW * tanW;
  // Centre on the view axis at z minimising the greatest distance to the slice's corners.
  float z = 0.5f * (nearClip + farD) * (1 + k2);
  z = std::min(z, farD);
  const float rNear = std::sqrt((z - nearClip) * (z - nearClip) + nearClip * nearClip * k2);
  const float rFar = std::sqrt((farD - z) * (farD - z) + farD * farD * k2);
  const float radius = std::max(rNear, rFar);
  const Mat4 camWorld = glm::inverse(cameraView);
  // View space looks along -Z.
  const Vec3 centre = Vec3(camWorld * Vec4(0, 0, -z, 1));

  const Vec3 dir = Normalize(lightDir);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Quat rotation = LookRotation(dir, up);
  Mat4 lightView = ViewFromPose(Vec3(0), rotation);
  // Snap the centre to texels in the light's view plane.
  const float texel = 2 * radius / static_cast<float>(mapSize);
  Vec3 c = Vec3(lightView * Vec4(centre, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                               -c.z - radius - casterReach, -c.z + radius);
  return {proj * lightView, texel};
}

}  // namespace engine

#pragma once
// Where the shadow map looks: an orthographic box along the light that holds the part of the
// camera's view nearer than `distance`, snapped to whole texels so shadow edges stay still while
// the camera moves.
#include "engine/core/math.h"

namespace engine {

struct ShadowFit {
  Mat4 viewProj{1};      // world to the light's clip space
  float texelWorld = 0;  // edge of one shadow texel in world units
};

// `cameraView` and the camera's vertical fov (degrees), near and aspect describe the view;
// `lightDir` the way the light travels; `casterReach` how far behind the view volume (towards
// the light) casters still throw shadows into it.
ShadowFit FitShadow(const Mat4& cameraView, float fovDegrees, float aspect, float nearClip,
                    float distance, const Vec3& lightDir, int mapSize, float casterReach = 60);

}  // namespace engine

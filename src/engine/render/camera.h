#pragma once
// "Camera": {"fov": 40, "near": 0.3, "far": 500, "clearColor": [r, g, b, a],
//            "skyTop": [r, g, b], "skyBottom": [r, g, b],
//            "minHorizontalFov": 0, "maxHorizontalFov": 0}
// A perspective camera looking along its object's forward (+Z rotated), with +Y up and its +X to
// the right of the screen (the game's axes are left-handed, as its steering assumes). The sky is a
// vertical gradient from skyBottom at the horizon line of the screen's bottom to skyTop at its
// top; fog fades distant surfaces towards the sky colour behind them. The first active camera
// made is the main camera.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;

// GL view matrix of an eye at `eye` turned by `rotation` (local +X right, +Y up, +Z forward).
// It mirrors Z, so front faces wind clockwise on screen.
Mat4 ViewFromPose(const Vec3& eye, const Quat& rotation);

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;
  void Awake() override;

  void Configure(const nlohmann::json& settings) override;

  // The first active and enabled camera of `world` in the order they woke, or null.
  static Camera* Main(const World& world);

  float fov = 40;  // vertical field of view, degrees
  // Limits on the horizontal angle (degrees, 0 = none): a narrow screen widens the vertical
  // angle until the horizontal one reaches the minimum, a wide one narrows it to the maximum.
  float minHorizontalFov = 0;
  float maxHorizontalFov = 0;
  float nearClip = 0.3f;
  float farClip = 500;
  ColorRGBA clearColor{0.55f, 0.8f, 1.0f, 1.0f};
  Vec3 skyTop{0.35f, 0.65f, 1.0f};
  Vec3 skyBottom{0.85f, 0.95f, 1.0f};
  // Fog: none nearer than fogStart, fully sky-coloured at fogEnd (world units).
  float fogStart = 60;
  float fogEnd = 220;

  // The vertical field of view (degrees) drawn on a screen of `aspect` (width / height).
  float VerticalFov(float aspect) const;
  Mat4 ViewMatrix() const;
  // Right-handed GL clip space; `aspect` is width / height.
  Mat4 ProjectionMatrix(float aspect) const;
  // A screen point (pixels, origin bottom-left) at `distance` in front of the camera, in world
  // space: where a camera-plane UI layer puts that pixel.
  Vec3 ScreenToWorldPoint(const Vec2& pixel, float distance, const Vec2& screenSize) const;
  // The inverse: pixels (origin bottom-left) and the distance along the view axis.
  Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
};

}  // namespace engine

#pragma once
// The root of a UI layer. A screen canvas covers the screen: "overlay" draws over everything;
// "camera" is bound to a camera at a plane distance, drawn inside the 3D scene at that depth (a
// background behind the racers at 6 or 16, a foreground at 0.5); "world" is a rect in the scene
// (labels over racers) placed by its object's transform, 1 reference unit = 1 world unit before
// the object's scale. A canvas below another canvas is part of its parent's layer.
//
//   {"type": "Canvas", "renderMode": "overlay|camera|world", "planeDistance": 100,
//    "sortingOrder": 0, "referenceResolution": [640, 1136], "screenMatch": "expand|width|height"}
//
// Screen canvases scale reference units to pixels so the reference screen always fits:
// "expand" (default) takes the smaller of width / 640 and height / 1136, and the extra room of a
// tall or wide screen goes to the anchors; "width" and "height" follow one axis. A camera canvas
// without a camera behaves as an overlay.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_types.h"

namespace engine {

enum class RenderMode { Overlay, Camera, World };
enum class ScreenMatch { Expand, Width, Height };

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 640;
  static constexpr float kReferenceHeight = 1136;

  void Configure(const nlohmann::json& settings) override;
  void OnEnable() override;
  void OnDisable() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // The camera's object (its Camera component draws the layer); null: none.
  SceneObject* worldCamera() const;
  void SetWorldCamera(SceneObject* cameraObject);
  // Distance from the camera of the layer's plane (camera mode), world units.
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);
  // Higher draws over lower among layers at the same depth.
  int sortingOrder() const { return sortingOrder_; }
  const Vec2& referenceResolution() const { return referenceResolution_; }
  ScreenMatch screenMatch() const { return screenMatch_; }

  // Screen layers (overlay, or camera with a camera) drawn at plane distance 0 or theirs.
  bool isScreenSpace() const;
  // The plane distance the renderer uses: 0 for overlay, planeDistance for a bound camera.
  float effectivePlaneDistance() const;
  // The top canvas of a nested chain: the one that makes the layer.
  bool isRootCanvas() const;
  // Pixels per reference unit for a screen of this size.
  float ScaleFactorFor(const Vec2& screenPixels) const;

  // Counts changes of the settings (mode, camera, distance, order).
  uint64_t version() const { return version_; }

 private:
  RenderMode renderMode_ = RenderMode::Overlay;
  ObjectHandle camera_;
  float planeDistance_ = 100;
  int sortingOrder_ = 0;
  Vec2 referenceResolution_{kReferenceWidth, kReferenceHeight};
  ScreenMatch screenMatch_ = ScreenMatch::Expand;
  uint64_t version_ = 0;
};

const char* ToString(RenderMode mode);

}  // namespace engine

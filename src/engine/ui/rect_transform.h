#pragma once
// Where a UI element sits in its parent's rect: anchors (fractions of the parent's rect), a pivot
// (fraction of its own rect), the pivot's offset from the anchors, and the size beyond the
// anchors' span. Units are reference units of the canvas (the reference screen is 640 x 1136;
// the canvas scales them to pixels). The object's Transform adds its local position (x, y) as a
// further offset, its local scale (x, y) and its rotation about z, all about the pivot.
//
//   {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
//    "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [100, 100]}
//
// An object under a canvas without a RectTransform fills its parent's rect.
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  void Configure(const nlohmann::json& settings) override;

  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& anchoredPosition() const { return anchoredPosition_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& v);
  void SetAnchoredPosition(const Vec2& v);
  void SetSizeDelta(const Vec2& v);

  // Counts changes of the fields above (the layout redoes only what changed).
  uint64_t version() const { return version_; }

  // Results of the last layout. The rect is in the element's own space, the pivot at the origin
  // (x = -pivot.x * width ...); the matrix takes that space to the canvas's reference units.
  const Rect& rect() const { return rect_; }
  Vec2 size() const { return {rect_.width, rect_.height}; }
  const glm::mat3& canvasMatrix() const { return canvasMatrix_; }
  // Pixels per reference unit of the canvas at the last layout.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The four corners on the screen in pixels (origin bottom-left): bottom-left, top-left,
  // top-right, bottom-right. Only for screen canvases (overlay or camera).
  std::array<Vec2, 4> ScreenCorners() const;
  // The bounding box of ScreenCorners.
  Rect ScreenRect() const;
  // A screen point (pixels) in the element's rect space; screen canvases only.
  Vec2 ScreenToLocal(const Vec2& screen) const;
  // Whether the last layout placed this element (it was active under a canvas).
  bool hasLayout() const { return laidOut_; }

  // Written by the layout pass.
  void SetLayoutResult(const Rect& rect, const glm::mat3& canvasMatrix, float pixelsPerUnit);
  void ClearLayout() { laidOut_ = false; }
  // Layout groups place their children by setting these in place of the anchors.
  struct Driven {
    bool active = false;
    Vec2 position{0};  // pivot position in the parent's rect space
    Vec2 size{0};
  };
  Driven& driven() { return driven_; }

 private:
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0};
  Vec2 sizeDelta_{100, 100};
  uint64_t version_ = 0;

  Rect rect_;
  glm::mat3 canvasMatrix_{1.0f};
  float pixelsPerUnit_ = 1;
  bool laidOut_ = false;
  Driven driven_;
};

}  // namespace engine

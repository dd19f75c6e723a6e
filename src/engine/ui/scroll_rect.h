#pragma once
// A scroll list: a content rect moved inside a viewport by dragging, coasting on after release
// (inertia), and held inside the viewport ("clamped"), pulled back softly ("elastic") or free
// ("unrestricted"). A press on a button inside the list becomes a scroll once the pointer moves
// past the drag threshold; the button then gives no click.
//
//   {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
//    "horizontal": false, "vertical": true, "movementType": "elastic|clamped|unrestricted",
//    "elasticity": 0.1, "inertia": true, "decelerationRate": 0.135}
//
// The viewport clips what it holds (give it a RectMask2D, or the list adds one).
#include "engine/core/component.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public UiPointerHandler {
 public:
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void LateUpdate() override;

  RectTransform* content() const;
  RectTransform* viewport() const;
  bool horizontal() const { return horizontal_; }
  bool vertical() const { return vertical_; }
  MovementType movementType() const { return movementType_; }
  const Vec2& velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0); }
  // 0 at the bottom/left end of the content, 1 at the top/right.
  Vec2 normalizedPosition() const;

  bool AcceptsPress() const override { return isActiveAndEnabled(); }
  void OnUiPointerDown(const Vec2& screen) override;
  void OnUiPointerDrag(const Vec2& screen, const Vec2& delta) override;
  void OnUiPointerUp(const Vec2& screen, bool inside) override;
  bool KeepsPressWhenDragged() const override { return true; }
  bool isDragging() const { return dragging_; }

  // Moves the content so that `target` (inside it) is shown in the viewport, within the list's
  // ends; as a player scrolls to a button before tapping it.
  void ScrollIntoView(const RectTransform& target);

  // How far the content lies outside its allowed range (reference units), 0 when inside.
  Vec2 Overshoot() const;

 private:
  Vec2 ScreenDeltaToUnits(const Vec2& delta) const;
  void MoveContent(const Vec2& units);

  std::string contentPath_ = "Viewport/Content";
  std::string viewportPath_ = "Viewport";
  bool horizontal_ = false;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  Vec2 velocity_{0};
  bool dragging_ = false;
  Vec2 dragMoved_{0};
  float dragTime_ = 0;
};

}  // namespace engine

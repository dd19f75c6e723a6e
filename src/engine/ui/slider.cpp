/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle rect.
 * Pointer positions become a fraction of the slider's own rect, then a value through
 * SetNormalizedValue, and end in Set, which limits the value, updates the rects and sends the
 * event. Nothing is drawn from the value until Start has set ready_.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_settings.h"

namespace engine {

void Slider::Configure(const nlohmann::json& settings) {
  using ui_settings::kLayout;
  Selectable::Configure(settings);
  const SettingsReader read(settings);
  read.Read("minValue", min_, kLayout);
  read.Read("maxValue", max_, kLayout);
  read.Read("wholeNumbers", wholeNumbers_);
  read.Read("fillRect", fillPath_);
  read.Read("handleRect", handlePath_);
  read.Read("direction", direction_,
            {{"leftToRight", SliderDirection::LeftToRight},
             {"rightToLeft", SliderDirection::RightToLeft},
             {"bottomToTop", SliderDirection::BottomToTop},
             {"topToBottom", SliderDirection::TopToBottom}});
  float v = value_;
  read.Read("value", v, kLayout);
  value_ = v;
  // Runs after the range and wholeNumbers are read, since it limits the value by them. Listeners
  // are not told about the template's starting value.
  Set(v, false);
}

void Slider::Start() {
  Selectable::Start();
  ready_ = true;
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  Set(v, true);
}

void Slider::Set(float v, bool notify) {
  // NaN would pass through std::clamp unchanged, so values that are not finite become the minimum.
  if (!std::isfinite(v)) v = min_;
  // The template may give a minimum above the maximum, while std::clamp needs its bounds in order.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  // No event for an unchanged value, so a listener that sets the same value again does not start a
  // loop.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  // Stored and shown before the event, so listeners that read the slider see the new value.
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(v);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  // Also works for a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(min_ + (max_ - min_) * t);
}

void Slider::UpdateVisuals() {
  if (!ready_) return;  // configured before it joined its object
  const float t = normalizedValue();
  const bool vertical =
      direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed =
      direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  auto rectAt = [this](const std::string& path) -> RectTransform* {
    if (path.empty()) return nullptr;
    SceneObject* o = FindRelative(gameObject(), path);
    return o ? o->GetComponent<RectTransform>() : nullptr;
  };
  if (RectTransform* fill = rectAt(fillPath_)) {
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors of the other axis
    // keep what the template gave them.
    lo[axis] = reversed ? 1 - t : 0;
    hi[axis] = reversed ? 1 : t;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = rectAt(handlePath_)) {
    Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[axis] = hi[axis] = reversed ? 1 - t : t;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::OnUiPointerDown(const Vec2& screen) {
  Selectable::OnUiPointerDown(screen);
  SetFromScreen(screen);
}

void Slider::OnUiPointerDrag(const Vec2& screen, const Vec2&) {
  SetFromScreen(screen);
}

void Slider::SetFromScreen(const Vec2& screen) {
  if (!interactable()) return;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt || !rt->hasLayout()) return;
  const Rect r = rt->rect();
  const Vec2 p = rt->ScreenToLocal(screen);
  const bool vertical =
      direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  // The rect's origin is the pivot, so its left or bottom edge is subtracted first. With a width
  // of 200 and a centred pivot, r.x is -100, and a press at -50 gives 50 / 200 = 0.25, or 0.75
  // from right to left. The small minimum avoids dividing by zero in an empty rect.
  float t =
      vertical ? (p.y - r.y) / std::max(r.height, 1e-6f) : (p.x - r.x) / std::max(r.width, 1e-6f);
  if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) {
    t = 1 - t;
  }
  // A drag may go on outside the rect, where t leaves 0 to 1.
  SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

}  // namespace engine

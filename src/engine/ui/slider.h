#pragma once
// A value between a minimum and a maximum, shown by a fill rect (its anchorMax.x, or .y for a
// vertical slider, follows the value) and an optional handle; dragged by the pointer when
// interactable. The matching screen's progress bar is a non-interactable slider.
//
//   {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "wholeNumbers": false,
//    "direction": "leftToRight|rightToLeft|bottomToTop|topToBottom",
//    "fillRect": "Fill Area/Fill", "handleRect": "Handle Slide Area/Handle"}
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  Slider() { SetDefaultPressedScale(1); }
  void Configure(const nlohmann::json& settings) override;
  void Start() override;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); sends onValueChanged when it changes.
  void SetValue(float value);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnUiPointerDown(const Vec2& screen) override;
  void OnUiPointerDrag(const Vec2& screen, const Vec2& delta) override;
  bool KeepsPressWhenDragged() const override { return true; }

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromScreen(const Vec2& screen);

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  bool ready_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  std::string fillPath_, handlePath_;
  UiEvent<float> onValueChanged_;
};

}  // namespace engine

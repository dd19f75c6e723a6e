#pragma once
// Base of the widgets that react to the pointer (Button, Toggle, Slider, InputField): the
// interactable flag and the look of its states on a target graphic (the Image or Text on the
// same object unless "targetGraphic" names a child), which is tinted and scaled while pressed.
//
//   "interactable": true, "targetGraphic": "Background",
//   "colors": {"normal": [1,1,1,1], "pressed": [0.8,0.8,0.8,1], "disabled": [0.6,0.6,0.6,0.6]},
//   "pressedScale": 0.94
#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Graphic;

// What the UI's pointer event system calls on the element a press landed on.
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  // Whether the element reacts to presses now (a disabled button still blocks them).
  virtual bool AcceptsPress() const = 0;
  virtual void OnUiPointerDown(const Vec2& screen) {}
  // The pointer moved while pressed here (pixels, origin bottom-left).
  virtual void OnUiPointerDrag(const Vec2& screen, const Vec2& delta) {}
  // The press ended; `inside` when it was released over this element (then a click follows).
  virtual void OnUiPointerUp(const Vec2& screen, bool inside) {}
  // The press turned into a scroll of the list around the element: no click will come.
  virtual void OnUiPointerCancel() {}
  // A slider keeps its press while dragged; a button gives it up to a scroll list.
  virtual bool KeepsPressWhenDragged() const { return false; }
};

class Selectable : public Component, public UiPointerHandler {
 public:
  void Configure(const nlohmann::json& settings) override;
  void Start() override;
  void OnDisable() override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool isPressed() const { return pressed_; }
  Graphic* targetGraphic() const;
  // Scale of the drawing while pressed (1 = none), about the pivot.
  float pressedScale() const { return pressedScale_; }
  float visualScale() const { return pressed_ && interactable_ ? pressedScale_ : 1.0f; }

  bool AcceptsPress() const override { return interactable_ && isActiveAndEnabled(); }
  void OnUiPointerDown(const Vec2& screen) override;
  void OnUiPointerUp(const Vec2& screen, bool inside) override;
  void OnUiPointerCancel() override;

 protected:
  void ApplyLook();
  // Widgets that follow the finger (sliders, fields) keep their size while pressed.
  void SetDefaultPressedScale(float scale) { pressedScale_ = scale; }

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  std::string targetPath_;
  ColorRGBA normal_{1, 1, 1, 1};
  ColorRGBA pressedColor_{0.82f, 0.82f, 0.82f, 1};
  ColorRGBA disabled_{0.62f, 0.62f, 0.62f, 0.75f};
  float pressedScale_ = 0.94f;
};

}  // namespace engine

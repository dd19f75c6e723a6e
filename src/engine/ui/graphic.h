#pragma once
// Base of the widgets that draw (Image, Text): a colour with alpha, and whether the element takes
// pointer events ("raycastTarget", off by default: only widgets that react, such as buttons,
// catch presses; a popup's full-screen dimmer sets it to keep presses from what lies behind).
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Graphic : public Component {
 public:
  void Configure(const nlohmann::json& settings) override;

  const ColorRGBA& color() const { return color_; }
  void SetColor(const ColorRGBA& color);
  // Alpha only, the colour kept.
  void SetAlpha(float alpha);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The pressed / disabled look of a button multiplies the colour (set by the widget).
  const ColorRGBA& tint() const { return tint_; }
  void SetTint(const ColorRGBA& tint);
  ColorRGBA drawColor() const;

  // Appends this frame's quads in the element's rect space (pivot at the origin); the UI system
  // maps them to the screen.
  virtual void Populate(const Rect& rect, float pixelsPerUnit, std::vector<UiDrawQuad>& out) = 0;

  // Counts changes that need new quads or a new layout (texts re-shape).
  uint64_t version() const { return version_; }

 protected:
  void Touch() { ++version_; }

 private:
  ColorRGBA color_{1, 1, 1, 1};
  ColorRGBA tint_{1, 1, 1, 1};
  bool raycastTarget_ = false;
  uint64_t version_ = 0;
};

}  // namespace engine

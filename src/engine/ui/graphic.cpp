/*
 * Keeps a widget's colour and tint, and raises the version when a setter really changes one of
 * them, so earlier quads can be recognised as stale.
 */
#include "engine/ui/graphic.h"

#include "engine/core/settings_reader.h"

namespace engine {

void Graphic::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("color", color_);
  read.Read("raycastTarget", raycastTarget_);
  Touch();
}

void Graphic::SetColor(const ColorRGBA& color) {
  if (color_ == color) return;
  color_ = color;
  Touch();
}

void Graphic::SetAlpha(float alpha) {
  ColorRGBA c = color_;
  c.a = alpha;
  SetColor(c);
}

void Graphic::SetTint(const ColorRGBA& tint) {
  if (tint_ == tint) return;
  tint_ = tint;
  Touch();
}

// Componentwise product: colour alpha 0.8 under tint alpha 0.5 draws at 0.4.
ColorRGBA Graphic::drawColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

}  // namespace engine

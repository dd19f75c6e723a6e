#pragma once
// A picture in a rect: a sprite (or plain colour without one), stretched ("simple"), 9-sliced
// ("sliced": the border keeps its size, the middle stretches) or partly drawn ("filled": gauges,
// a fraction 0..1 from one side, or clockwise around the centre).
//
//   {"type": "Image", "sprite": "UI/Common/Window", "color": [1, 1, 1, 1],
//    "imageType": "simple|sliced|filled", "border": [left, bottom, right, top] (sprite pixels),
//    "fillMethod": "horizontal|vertical|radial360", "fillOrigin": 0, "fillAmount": 1,
//    "preserveAspect": false, "pixelsPerUnit": 1, "raycastTarget": false}
//
// pixelsPerUnit: sprite pixels per reference unit (the UI art is drawn at 2), so a 9-slice
// border of 56 sprite pixels is 28 units on screen.
//
// A sprite that does not load draws nothing (an empty frame) and is logged once.
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
// Horizontal fills from the left (origin 0) or right (1); vertical from the bottom (0) or top
// (1); radial from the top, clockwise.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  void Configure(const nlohmann::json& settings) override;

  const std::string& spritePath() const { return spritePath_; }
  // "" for none (a plain rectangle of the colour).
  void SetSprite(const std::string& path);
  // Null without a sprite or when it did not load.
  const Sprite* sprite() const;
  ImageType imageType() const { return type_; }
  const Vec4& border() const { return border_; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  int fillOrigin() const { return fillOrigin_; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu);
  // The sprite's size in reference units (0 without a sprite).
  Vec2 NativeSize() const;

  void Populate(const Rect& rect, float pixelsPerUnit, std::vector<UiDrawQuad>& out) override;

 private:
  UiTextureRef Texture() const;
  void PopulateSliced(const Rect& rect, std::vector<UiDrawQuad>& out) const;
  void PopulateFilled(const Rect& rect, std::vector<UiDrawQuad>& out) const;

  std::string spritePath_;
  mutable std::shared_ptr<const Sprite> sprite_;
  mutable bool spriteResolved_ = true;
  ImageType type_ = ImageType::Simple;
  Vec4 border_{0};
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
  float pixelsPerUnit_ = 1;
};

}  // namespace engine

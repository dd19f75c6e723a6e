#pragma once
// A text in a rect: shaped with HarfBuzz from the font and its fallbacks, aligned at one of
// nine places, wrapped at spaces (or anywhere for scripts without spaces) when "wrap" is on,
// shrunk down to "minFontSize" when "bestFit" is on and it does not fit, with an optional
// outline. Text is UTF-8; invalid bytes are repaired on the way in.
//
//   {"type": "Text", "text": "START", "font": "Fonts/Comfortaa-Bold", "fontSize": 40,
//    "color": [1, 1, 1, 1], "alignment": "middleCenter", "wrap": true, "lineSpacing": 1,
//    "bestFit": false, "minFontSize": 10, "outlineColor": [0, 0, 0, 1], "outlineWidth": 0,
//    "raycastTarget": false}
//
// fontSize and outlineWidth are reference units (scaled with the canvas).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class FontFace;

class Text : public Graphic {
 public:
  void Configure(const nlohmann::json& settings) override;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  const std::string& font() const { return font_; }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  bool wrap() const { return wrap_; }
  void SetWrap(bool on);
  const ColorRGBA& outlineColor() const { return outlineColor_; }
  float outlineWidth() const { return outlineWidth_; }

  // The last layout's shaped lines, in reference units (for tests and layout groups).
  struct PlacedGlyph {
    FontFace* face = nullptr;
    uint32_t glyphIndex = 0;
    Vec2 pen{0};  // baseline pen position in the rect space
  };
  struct Shaped {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    float usedFontSize = 0;
    Vec2 extent{0};  // width and height of the lines
  };
  // Shapes (if the text, font, size or rect width changed) and returns the placement.
  const Shaped& ShapeFor(const Rect& rect, float pixelsPerUnit);
  // Size the text needs on one line (or wrapped to `width` when > 0), reference units.
  Vec2 PreferredSize(float width = 0);

  void Populate(const Rect& rect, float pixelsPerUnit, std::vector<UiDrawQuad>& out) override;

 private:
  void Invalidate();

  std::string text_;
  std::string font_ = "Fonts/Comfortaa-Bold";
  float fontSize_ = 32;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1;
  bool bestFit_ = false;
  float minFontSize_ = 10;
  ColorRGBA outlineColor_{0, 0, 0, 1};
  float outlineWidth_ = 0;

  Shaped shaped_;
  bool shapedValid_ = false;
  Rect shapedRect_;
  float shapedScale_ = 0;
  uint64_t shapedFonts_ = 0;  // the font library's generation it was shaped under
  uint64_t shapedAtlasGeneration_ = 0;
};

}  // namespace engine

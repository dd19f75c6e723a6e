#pragma once
// The glyphs of every text, rasterised on demand into the interface's atlas (white, the coverage
// as alpha), which they share with the pictures screens show. When the atlas is full it starts
// again empty (its generation grows) and glyphs are rasterised again as texts draw.
#include <cstdint>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/ui/ui_atlas.h"

namespace engine {

class FontFace;

struct AtlasGlyph {
  Vec2 uvMin{0}, uvMax{0};  // v = 0 at the bottom
  Vec2 bearing{0};          // pixels from the pen to the bitmap's bottom-left, y up
  Vec2 size{0};             // bitmap pixels
  bool empty = true;        // a space: nothing to draw
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int height = UiAtlas::kFirstHeight);

  // The glyph's place, rasterising it (with an outline of `outlinePx` pixels when > 0) if new.
  const AtlasGlyph& Glyph(FontFace& face, uint32_t glyphIndex, int pixelSize, int outlinePx);

  // The texture glyphs and pictures share.
  UiAtlas& page() { return page_; }
  const UiAtlas& page() const { return page_; }
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Key {
    const FontFace* face;
    uint32_t glyph;
    int pixelSize;
    int outline;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  UiAtlas page_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  uint64_t generation_ = 0;  // the page's when glyphs_ was filled
};

}  // namespace engine

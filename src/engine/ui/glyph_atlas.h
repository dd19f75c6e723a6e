#pragma once
// One texture of rasterised glyphs, one byte of coverage per texel (drawn white, the coverage as
// alpha), filled on demand in shelves.
// Its version grows whenever pixels change, so the renderer re-uploads it; when it is full it
// starts again empty (the generation grows: texts then rebuild their quads).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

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
  explicit GlyphAtlas(int size = 1024);

  // The glyph's place, rasterising it (with an outline of `outlinePx` pixels when > 0) if new.
  const AtlasGlyph& Glyph(FontFace& face, uint32_t glyphIndex, int pixelSize, int outlinePx);

  int width() const { return size_; }
  int height() const { return size_; }
  // Rows from the bottom, one coverage byte per texel.
  const std::vector<uint8_t>& pixels() const { return *pixels_; }
  // The same pixels for a texture that draws them as they change (no copy).
  std::shared_ptr<std::vector<uint8_t>> sharedPixels() const { return pixels_; }
  uint64_t version() const { return version_; }
  uint64_t generation() const { return generation_; }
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
  bool Allocate(int w, int h, int& x, int& y);
  void Clear();

  int size_;
  std::shared_ptr<std::vector<uint8_t>> pixels_;  // never null
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  uint64_t version_ = 1;
  uint64_t generation_ = 1;
};

}  // namespace engine

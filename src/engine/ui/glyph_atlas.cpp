/*
 * Turns a face, glyph index, pixel size and outline width into a rectangle of coverage bytes in
 * one square buffer, and remembers the answer for the next request. A miss runs FreeType (load,
 * optional stroke, render), asks the shelf packer for room, copies the rows in and records the
 * UVs. When the packer has no room, the whole atlas is emptied and the glyph tried once more, so
 * UVs handed out earlier are stale once the generation has moved.
 */
#include "engine/ui/glyph_atlas.h"

#include <ft2build.h>
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <functional>

#include "engine/ui/font_face.h"

namespace engine {

size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.face);
  h = h * 31 + k.glyph;
  h = h * 31 + static_cast<size_t>(k.pixelSize);
  h = h * 31 + static_cast<size_t>(k.outline);
  return h;
}

GlyphAtlas::GlyphAtlas(int size)
    : size_(size),
      pixels_(std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size) * size, 0)) {}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  std::fill(pixels_->begin(), pixels_->end(), 0);
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++generation_;
  ++version_;
}

// Packs left to right and opens a new shelf above the tallest glyph of the current one; x and y
// are written only on success. The extra texel keeps neighbours apart when the texture is
// filtered. At size 1024 with shelfX_ 990, a glyph 40 wide needs 1031, so it moves to x = 1 on the
// next shelf.
bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
  if (w + 2 > size_ || h + 2 > size_) return false;
  if (shelfX_ + w + 1 > size_) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// The returned reference points into the map and dies at the next Clear, which a later call may
// trigger, so copy it before asking for another glyph.
const AtlasGlyph& GlyphAtlas::Glyph(FontFace& face, uint32_t glyphIndex, int pixelSize,
                                    int outlinePx) {
  const Key key{&face, glyphIndex, pixelSize, outlinePx};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  AtlasGlyph result;
  face.SetPixelSize(pixelSize);
  FT_Glyph glyph = nullptr;
  if (FT_Load_Glyph(face.ft(), glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Get_Glyph(face.ft()->glyph, &glyph) == 0) {
    if (outlinePx > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Stroker stroker = nullptr;
      if (FT_Stroker_New(face.ft()->glyph->library, &stroker) == 0) {
        // FreeType measures the radius in 1/64 pixel, so an outline of 2 pixels is 128.
        FT_Stroker_Set(stroker, outlinePx * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
        // Takes the outer border (inside = 0), which gives the glyph grown by the outline and
        // filled; the final 1 frees the unstroked glyph.
        FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
        FT_Stroker_Done(stroker);
      }
    }
    // On success the glyph is replaced by its bitmap, on failure it stays as it was, so the one
    // FT_Done_Glyph below fits both cases.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
      auto* bmp = reinterpret_cast<FT_BitmapGlyph>(glyph);
      const int w = static_cast<int>(bmp->bitmap.width), h = static_cast<int>(bmp->bitmap.rows);
      int x = 0, y = 0;
      bool placed = w > 0 && h > 0 && Allocate(w, h, x, y);
      if (!placed && w > 0 && h > 0) {
        Clear();
        placed = Allocate(w, h, x, y);
      }
      if (placed) {
        for (int row = 0; row < h; ++row) {
          // FreeType rows run top-down; the atlas's run bottom-up.
          const uint8_t* src = bmp->bitmap.buffer + row * bmp->bitmap.pitch;
          uint8_t* dst = &(*pixels_)[(static_cast<size_t>(y) + (h - 1 - row)) * size_ + x];
          std::copy(src, src + w, dst);
        }
        result.empty = false;
        result.size = {w, h};
        // FreeType's top is the height of the upper edge above the baseline: top 20 with 25 rows
        // puts the bottom at -5.
        result.bearing = {bmp->left, bmp->top - h};
        result.uvMin = {static_cast<float>(x) / size_, static_cast<float>(y) / size_};
        result.uvMax = {static_cast<float>(x + w) / size_, static_cast<float>(y + h) / size_};
        ++version_;
      }
    }
    FT_Done_Glyph(glyph);
  }
  // Spaces and failed glyphs are stored too, as empty, so they are not rasterised again on each
  // request.
  return glyphs_.emplace(key, result).first->second;
}

}  // namespace engine

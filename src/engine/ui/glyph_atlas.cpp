/*
 * Draws glyphs on demand into one shared page and remembers where each landed. A cache miss loads
 * the outline through FreeType, widens it if asked, renders it to coverage and copies that into
 * the page. The page's generation ties the cache to its contents: once it changes, the stored
 * positions are void.
 */
#include "engine/ui/glyph_atlas.h"

#include <ft2build.h>
#include FT_GLYPH_H
#include FT_STROKER_H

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

GlyphAtlas::GlyphAtlas(int height) : page_(height), generation_(page_.generation()) {}

const AtlasGlyph& GlyphAtlas::Glyph(FontFace& face, uint32_t glyphIndex, int pixelSize,
                                    int outlinePx) {
  // The page was cleared since the last call, so cached texture coordinates point at space that
  // may hold other glyphs.
  if (generation_ != page_.generation()) {
    glyphs_.clear();
    generation_ = page_.generation();
  }
  const Key key{&face, glyphIndex, pixelSize, outlinePx};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  AtlasGlyph result;
  face.SetPixelSize(pixelSize);
  FT_Glyph glyph = nullptr;
  // Embedded bitmaps are refused because the stroker works only on outlines.
  if (FT_Load_Glyph(face.ft(), glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Get_Glyph(face.ft()->glyph, &glyph) == 0) {
    if (outlinePx > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Stroker stroker = nullptr;
      if (FT_Stroker_New(face.ft()->glyph->library, &stroker) == 0) {
        // The stroker's radius is in 1/64 pixel, so an outline of 2 pixels is passed as 128.
        FT_Stroker_Set(stroker, outlinePx * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
        // Keeps the outer border only, which gives the glyph's shape grown by the radius, and
        // replaces the original glyph.
        FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
        FT_Stroker_Done(stroker);
      }
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
      auto* bmp = reinterpret_cast<FT_BitmapGlyph>(glyph);
      const int w = static_cast<int>(bmp->bitmap.width), h = static_cast<int>(bmp->bitmap.rows);
      int x = 0, y = 0;
      bool placed = w > 0 && h > 0 && page_.Allocate(w, h, x, y);
      if (!placed && w > 0 && h > 0) {
        // Full: everything goes, the page grows if it can; the glyphs placed so far are gone.
        page_.Clear(page_.height() * 2);
        glyphs_.clear();
        generation_ = page_.generation();
        // One retry on the cleared page; a glyph that still does not fit keeps the default result.
        placed = page_.Allocate(w, h, x, y);
      }
      if (placed) {
        page_.WriteCoverage(x, y, w, h, bmp->bitmap.buffer, bmp->bitmap.pitch);
        result.empty = false;
        result.size = {w, h};
        // FreeType's top is the height of the upper edge above the baseline, so subtracting h
        // gives the lower edge: top 20 and h 26 give -6.
        result.bearing = {bmp->left, bmp->top - h};
        result.uvMin = page_.Uv(x, y);
        result.uvMax = page_.Uv(x + w, y + h);
      }
    }
    FT_Done_Glyph(glyph);
  }
  // Blank and failed glyphs are cached too, so they are not rendered again. The reference must not
  // be kept across another Glyph call, which may clear the cache.
  return glyphs_.emplace(key, result).first->second;
}

}  // namespace engine

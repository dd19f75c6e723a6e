/*
 * Breaks a string into lines, places its glyphs in a rect and emits a textured quad for each
 * visible one. ShapeFor does the layout in pixels, stores the result in units and reuses it until
 * the rect, the scale, the fonts or a text setting changes. Populate turns that result into quads
 * with glyph pictures from the atlas. Changes to settings that affect the layout must go through
 * Invalidate, since the cache compares only the rect, the scale and the font generation.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_settings.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

// Pixels: the font sizes a template may ask for (the game's largest is 96). Glyphs are rasterised
// at the font size: beyond a screen's height none is ever seen whole, and below one pixel none is
// seen at all.
constexpr Range kFontSizes = Between(1, 512);

struct Line {
  size_t begin = 0, end = 0;  // glyph range
  float width = 0;            // pixels
};

// Scripts written without spaces may wrap between any two of their characters.
bool BreaksAnywhere(std::string_view text, uint32_t cluster) {
  // `cluster` is a byte offset into UTF-8 text, so this looks at a character's first byte: 0xC3
  // for an accented Latin letter does not break, 0xE3 for kana does.
  if (cluster >= text.size()) return false;
  return static_cast<unsigned char>(text[cluster]) >= 0xE2;  // U+2000 and up: CJK, kana, ...
}

// Greedy wrapping: glyphs are added until one would pass maxWidth, then the line is cut at the
// last possible break. Take "ab cd" with advances of 10 and a maxWidth of 45: at "d" the pen is
// 40, so the line is cut before "c" and "c" moves down. Empty text gives one empty line, and so
// does the end of a text that closes with a newline.
std::vector<Line> BreakLines(const ShapedRun& run, std::string_view text, float maxWidth,
                             bool wrap) {
  std::vector<Line> lines;
  Line line;
  float pen = 0;
  size_t lastBreak = SIZE_MAX;  // glyph index where the next line could start
  float widthAtBreak = 0;
  const auto& g = run.glyphs;
  for (size_t i = 0; i < g.size(); ++i) {
    if (g[i].isNewline) {
      line.end = i;
      line.width = pen;
      lines.push_back(line);
      // The newline glyph belongs to neither line.
      line = {i + 1, i + 1, 0};
      pen = 0;
      lastBreak = SIZE_MAX;
      continue;
    }
    if (wrap && i > line.begin && (BreaksAnywhere(text, g[i].cluster) || g[i - 1].isSpace)) {
      lastBreak = i;
      widthAtBreak = pen;
    }
    // Spaces never cause a wrap; they may hang past the edge. The test against line.begin leaves
    // at least one glyph on each wrapped line, however narrow the rect.
    if (wrap && !g[i].isSpace && pen + g[i].advance > maxWidth && i > line.begin) {
      // A word wider than the line has no break to go back to and is split at the current glyph.
      const size_t cut = lastBreak != SIZE_MAX ? lastBreak : i;
      line.end = cut;
      line.width = lastBreak != SIZE_MAX ? widthAtBreak : pen;
      lines.push_back(line);
      line = {cut, cut, 0};
      pen = 0;
      // Glyphs between the cut and i now open the new line, so their advances count towards its
      // width.
      for (size_t k = cut; k < i; ++k) pen += g[k].advance;
      lastBreak = SIZE_MAX;
    }
    pen += g[i].advance;
  }
  line.end = g.size();
  line.width = pen;
  lines.push_back(line);
  // Spaces at the end of a line take no room.
  for (Line& l : lines) {
    // Only the width shrinks, for the alignment; the glyph range keeps the spaces, which ShapeFor
    // does not draw.
    size_t e = l.end;
    while (e > l.begin && g[e - 1].isSpace) l.width -= g[--e].advance;
  }
  return lines;
}

}  // namespace

void Text::Configure(const nlohmann::json& settings) {
  using ui_settings::kLayout;
  Graphic::Configure(settings);
  const SettingsReader read(settings);
  std::string text;
  read.Read("text", text);
  text_ = utf8::Repair(text);
  read.Read("font", font_);
  read.Read("fontSize", fontSize_, kFontSizes);
  read.Read("alignment", alignment_, ui_settings::kAnchors);
  read.Read("wrap", wrap_);
  read.Read("lineSpacing", lineSpacing_, kLayout);
  read.Read("bestFit", bestFit_);
  read.Read("minFontSize", minFontSize_, kFontSizes);
  read.Read("outlineColor", outlineColor_);
  read.Read("outlineWidth", outlineWidth_, kLayout);
  Invalidate();
}

void Text::Invalidate() {
  shapedValid_ = false;
  Touch();
}

void Text::SetText(const std::string& text) {
  std::string repaired = utf8::Repair(text);
  // Compared after the repair, since text_ holds repaired text; the same faulty input set twice is
  // laid out once.
  if (repaired == text_) return;
  text_ = std::move(repaired);
  Invalidate();
}

void Text::SetFontSize(float size) {
  size = std::max(size, 1.0f);
  if (size != fontSize_) fontSize_ = size, Invalidate();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment != alignment_) alignment_ = alignment, Invalidate();
}

void Text::SetWrap(bool on) {
  if (on != wrap_) wrap_ = on, Invalidate();
}

// The result refers to shaped_, which the next call with other inputs overwrites.
const Text::Shaped& Text::ShapeFor(const Rect& rect, float ppu) {
  ppu = ppu > 0 ? ppu : 1.0f;
  const uint64_t fonts = FontLibrary::Of(gameObject().world()).generation();
  if (shapedValid_ && shapedRect_ == rect && shapedScale_ == ppu && shapedFonts_ == fonts) {
    return shaped_;
  }
  shaped_ = {};
  float size = fontSize_;
  for (;;) {
    // Shaped at a whole pixel size: 25 units at 1.5 pixels per unit are 37.5, so 38. usedFontSize
    // hands this rounded size on to Populate.
    const float pixelSize = std::max(1.0f, std::round(size * ppu));
    const ShapedRun run = FontLibrary::Of(gameObject().world()).Shape(text_, font_, pixelSize);
    const auto lines = BreakLines(run, text_, rect.width * ppu, wrap_);
    const float lineHeight = run.lineHeight * lineSpacing_;
    // Line spacing counts only between lines: with ascender 20, descender 5 and a line height of
    // 30, three lines take 25 + 60 = 85 pixels.
    const float blockHeight =
        lines.empty() ? 0 : run.ascender + run.descender + lineHeight * (lines.size() - 1);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    // Half a pixel of slack, so rounding does not make text that just fits count as too large.
    const bool fits = blockHeight <= rect.height * ppu + 0.5f && widest <= rect.width * ppu + 0.5f;
    if (bestFit_ && !fits && size > minFontSize_) {
      // Shrinks by 8%, but at least 1 unit, then lays out again: 40, 36.8, 33.9 and so on. The
      // least step makes the loop end; at the minimum size the text is placed even if it does not
      // fit.
      size = std::max(minFontSize_, size - std::max(1.0f, size * 0.08f));
      continue;
    }
    // Place the block in the rect by the alignment (all in pixels, then back to units).
    const Vec2 align = AnchorFraction(alignment_);
    // y points up. An align.y of 1 puts the block at the top and 0 at the bottom; at 0.5, a block
    // of 40 in a rect of 100 starts 30 below the top. A block that is too high makes the free
    // space negative and spills over by the same rule.
    const float top =
        (rect.y + rect.height) * ppu - (rect.height * ppu - blockHeight) * (1 - align.y);
    float baseline = top - run.ascender;
    for (const Line& l : lines) {
      float x = rect.x * ppu + (rect.width * ppu - l.width) * align.x;
      for (size_t i = l.begin; i < l.end; ++i) {
        const ShapedGlyph& g = run.glyphs[i];
        if (!g.isSpace && !g.isNewline) {
          shaped_.glyphs.push_back(
              {g.face, g.glyphIndex, Vec2(x + g.offset.x, baseline + g.offset.y) / ppu});
        }
        x += g.advance;
      }
      baseline -= lineHeight;
    }
    shaped_.lineCount = static_cast<int>(lines.size());
    shaped_.usedFontSize = pixelSize / ppu;
    shaped_.extent = Vec2(widest, blockHeight) / ppu;
    break;
  }
  shapedValid_ = true;
  shapedRect_ = rect;
  shapedScale_ = ppu;
  shapedFonts_ = fonts;
  return shaped_;
}

// Measures by laying out in a huge rect at one pixel per unit. A width of 0 or less means no limit
// and no wrapping. wrap_ is changed directly because SetWrap would also call Touch().
Vec2 Text::PreferredSize(float width) {
  const bool wrapWas = wrap_;
  const Rect probe{0, 0, width > 0 ? width : 1e6f, 1e6f};
  wrap_ = width > 0 && wrapWas;
  shapedValid_ = false;
  const Vec2 extent = ShapeFor(probe, 1).extent;
  wrap_ = wrapWas;
  // shaped_ now holds the probe's layout, perhaps without wrapping, and wrap_ is not part of the
  // cache check, so it must not be reused.
  shapedValid_ = false;
  return extent;
}

void Text::Populate(const Rect& rect, float ppu, std::vector<UiDrawQuad>& out) {
  if (text_.empty()) return;
  const ColorRGBA color = drawColor();
  if (color.a <= 0) return;
  ppu = ppu > 0 ? ppu : 1.0f;
  const Shaped& shaped = ShapeFor(rect, ppu);
  GlyphAtlas& atlas = FontLibrary::Of(gameObject().world()).atlas();
  // Gets back the whole pixel size used for shaping, so the atlas glyphs match the advances.
  const int pixelSize = static_cast<int>(std::max(1.0f, std::round(shaped.usedFontSize * ppu)));
  UiTextureRef tex;
  tex.kind = UiTextureRef::Kind::GlyphAtlas;
  tex.atlas = &atlas;
  auto emit = [&](int outlinePx, const ColorRGBA& c) {
    for (const PlacedGlyph& pg : shaped.glyphs) {
      const AtlasGlyph& ag = atlas.Glyph(*pg.face, pg.glyphIndex, pixelSize, outlinePx);
      if (ag.empty) continue;
      // Atlas measures are in pixels and the pen is in units: a glyph 30 pixels wide at 1.5 pixels
      // per unit covers 20 units.
      const Vec2 lo = pg.pen + ag.bearing / ppu, hi = lo + ag.size / ppu;
      UiDrawQuad q;
      q.corners[0] = {lo.x, lo.y}, q.corners[1] = {lo.x, hi.y};
      q.corners[2] = {hi.x, hi.y}, q.corners[3] = {hi.x, lo.y};
      q.uvs[0] = {ag.uvMin.x, ag.uvMin.y}, q.uvs[1] = {ag.uvMin.x, ag.uvMax.y};
      q.uvs[2] = {ag.uvMax.x, ag.uvMax.y}, q.uvs[3] = {ag.uvMax.x, ag.uvMin.y};
      q.color = c;
      q.texture = tex;
      out.push_back(q);
    }
  };
  // An outline thinner than half a pixel rounds to 0 and is left out.
  const int outlinePx = static_cast<int>(std::round(outlineWidth_ * ppu));
  if (outlinePx > 0) {
    ColorRGBA oc = outlineColor_;
    // The outline fades along with the text: 0.8 at a text alpha of 0.5 becomes 0.4. Its quads go
    // into `out` ahead of the fill's.
    oc.a *= color.a;
    emit(outlinePx, oc);
  }
  emit(0, color);
}

}  // namespace engine

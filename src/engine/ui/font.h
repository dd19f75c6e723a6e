#pragma once
// Fonts for the UI: FreeType faces shaped by HarfBuzz, with a chain of fallback faces for the
// characters the main face lacks (the rounded Latin face has no Japanese; M PLUS 2 has). Glyphs
// are rasterised on demand into one glyph atlas shared by every text.
//
// Font resources are .ttf/.otf files by resource path ("Fonts/Comfortaa-Bold"). The library is
// the engine's one registry of faces; it keeps them for the run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GlyphAtlas;
class FontFace;

// One glyph placed by shaping, in pixels relative to the pen at the line's baseline start.
struct ShapedGlyph {
  FontFace* face = nullptr;
  uint32_t glyphIndex = 0;
  uint32_t cluster = 0;  // byte offset of its character in the text
  Vec2 offset{0};        // from the pen position
  float advance = 0;
  bool isSpace = false;    // a place where a line may wrap
  bool isNewline = false;  // "\n"
};

struct ShapedRun {
  std::vector<ShapedGlyph> glyphs;
  float ascender = 0;   // pixels above the baseline (largest of the faces used)
  float descender = 0;  // pixels below, positive
  float lineHeight = 0;
};

class World;

class FontLibrary {
 public:
  static constexpr const char* kDefaultFont = "Fonts/Comfortaa-Bold";
  static constexpr const char* kDefaultFallback = "Fonts/Mplus2-Bold";

  // The faces and glyph atlas of `world` (its assets).
  static FontLibrary& Of(World& world);
  FontLibrary();
  ~FontLibrary();

  // A face by resource path; null (logged once) when it does not load.
  FontFace* Face(const std::string& path);
  // Faces tried in order for characters the text's own face lacks.
  const std::vector<std::string>& fallbacks() const { return fallbacks_; }

  // Shapes `text` (valid UTF-8) at `pixelSize` with `fontPath`, splitting it into runs by the
  // first face (own, then fallbacks) that has each character. Characters no face has show the
  // own face's missing-glyph box.
  ShapedRun Shape(std::string_view text, const std::string& fontPath, float pixelSize);

  GlyphAtlas& atlas();
  // Drops every face and the atlas (tests that change the resource root).
  void Reset();

  // A font file asked for as a late file (font_late.h) has arrived in the process's resource
  // tree: in every World the faces waiting for it load at the next text, and texts shaped
  // without it shape again.
  static void LateFileArrived();
  // Counts the arrivals this library has seen: a text shaped under another count shapes again.
  uint64_t generation();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::string> fallbacks_{kDefaultFallback};
  // Takes in the arrivals since the last look.
  void CatchUpOnLateFiles();
  uint64_t generation_ = 0;
  uint64_t arrivalsSeen_ = 0;
};

// The resource path a face was loaded from.
const std::string& FacePath(const FontFace& face);
bool FaceHasCharacter(FontFace& face, char32_t c);

}  // namespace engine

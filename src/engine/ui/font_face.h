#pragma once
// One loaded font file: its FreeType face (rasterising) and HarfBuzz font (shaping, in font
// units). Private to src/engine/ui.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>

namespace engine {

class FontFace {
 public:
  // Reads the font file in place (mapped, so only the glyphs drawn are ever read into memory);
  // takes the blob.
  FontFace(FT_Library library, std::string path, hb_blob_t* file, bool& ok);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }
  bool HasCharacter(char32_t c) const { return FT_Get_Char_Index(ft_, c) != 0; }
  // Sets the FreeType face to a pixel size (before loading glyphs).
  void SetPixelSize(int pixels);
  FT_Face ft() const { return ft_; }
  hb_font_t* hb() const { return hbFont_; }
  float unitsPerEm() const { return static_cast<float>(upem_); }
  float ascender() const { return ascender_; }    // font units, positive
  float descender() const { return descender_; }  // font units, positive below the baseline
  float lineGap() const { return lineGap_; }

 private:
  std::string path_;
  FT_Face ft_ = nullptr;
  hb_blob_t* blob_ = nullptr;
  hb_face_t* hbFace_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
  int upem_ = 1000;
  int pixelSize_ = 0;
  float ascender_ = 800, descender_ = 200, lineGap_ = 0;
};

}  // namespace engine

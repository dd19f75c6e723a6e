/*
 * Loads font files into faces and turns text into positioned glyphs. Shape gives each character a
 * face from the chain, cuts the text into runs of one face, has HarfBuzz shape each run and scales
 * the results to pixels. Face caches what loaded, what failed and what is still on its way, so
 * repeated lookups are cheap. Late arrivals are counted for the whole process, and each library
 * compares that count with its own before it looks up a face or reports its generation.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include "engine/core/asset_caches.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/font_face.h"
#include "engine/ui/font_late.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/system_fonts.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

const std::vector<std::string>& FontExtensions() {
  static const std::vector<std::string> kExtensions{".ttf", ".otf"};
  return kExtensions;
}

// Marks, the zero-width joiner and the emoji variation selector modify the character before them,
// so Shape keeps them in that character's face; in another run they could not combine with it.
bool IsCombining(char32_t c) {
  const auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D || c == 0xFE0F;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == 0x3000 || c == '\t';
}

}  // namespace

FontFace::FontFace(FT_Library library, std::string path, hb_blob_t* file, bool& ok)
    : path_(std::move(path)), blob_(file) {
  // The blob belongs to this object even when loading fails: ok turns false and the destructor
  // releases it.
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob_, &length);
  ok = data && FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data),
                                  static_cast<FT_Long>(length), 0, &ft_) == 0;
  if (!ok) {
    ft_ = nullptr;
    return;
  }
  hbFace_ = hb_face_create(blob_, 0);
  hbFont_ = hb_font_create(hbFace_);
  upem_ = static_cast<int>(hb_face_get_upem(hbFace_));
  if (upem_ <= 0) upem_ = 1000;
  // With the scale equal to the units per em, HarfBuzz answers in font units, so one font serves
  // every pixel size and Shape does the scaling.
  hb_font_set_scale(hbFont_, upem_, upem_);
  hb_font_extents_t extents{};
  if (hb_font_get_h_extents(hbFont_, &extents)) {
    ascender_ = static_cast<float>(extents.ascender);
    // HarfBuzz gives the descender as a negative number below the baseline; it is stored positive.
    descender_ = static_cast<float>(-extents.descender);
    lineGap_ = static_cast<float>(extents.line_gap);
  }
}

FontFace::~FontFace() {
  if (hbFont_) hb_font_destroy(hbFont_);
  if (hbFace_) hb_face_destroy(hbFace_);
  if (blob_) hb_blob_destroy(blob_);
  if (ft_) FT_Done_Face(ft_);
}

void FontFace::SetPixelSize(int pixels) {
  // FreeType keeps one current size per face, so a size set directly through ft() would make this
  // check wrong.
  if (pixels == pixelSize_) return;
  pixelSize_ = pixels;
  FT_Set_Pixel_Sizes(ft_, 0, static_cast<FT_UInt>(pixels));
}

const std::string& FacePath(const FontFace& face) {
  return face.path();
}
bool FaceHasCharacter(FontFace& face, char32_t c) {
  return face.HasCharacter(c);
}

struct FontLibrary::Impl {
  FT_Library ft = nullptr;
  std::map<std::string, std::unique_ptr<FontFace>> faces;  // by root + path
  std::set<std::string> failed;
  std::set<std::string> coming;  // asked for as late files, not here yet
  std::unique_ptr<GlyphAtlas> atlas;
};

FontLibrary& FontLibrary::Of(World& world) {
  return AssetsOf(world).Get<FontLibrary>();
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->ft) != 0) {
    impl_->ft = nullptr;
    Log::Error("ui: FreeType does not start; texts stay empty");
  }
}

FontLibrary::~FontLibrary() {
  impl_->atlas.reset();
  // Faces must go before the FreeType library, which destroys any face still open when it shuts
  // down and would leave FontFace a dead handle to free.
  impl_->faces.clear();
  if (impl_->ft) FT_Done_FreeType(impl_->ft);
}

void FontLibrary::Reset() {
  // The atlas caches glyphs by face address, so it goes together with the faces: a new face at a
  // reused address would otherwise match old glyphs. Shaped runs hold raw face pointers and must
  // not be used after this.
  impl_->atlas.reset();
  impl_->faces.clear();
  impl_->failed.clear();
  impl_->coming.clear();
}

namespace {

// Late font files reach the process's resource tree (the web page's fetch), so their arrivals
// are counted once for the process and every World's library catches up when it next looks.
std::atomic<uint64_t>& LateArrivals() {
  static std::atomic<uint64_t> arrivals{0};
  return arrivals;
}

}  // namespace

void FontLibrary::LateFileArrived() {
  ++LateArrivals();
}

void FontLibrary::CatchUpOnLateFiles() {
  const uint64_t arrivals = LateArrivals().load();
  if (arrivals == arrivalsSeen_) return;
  arrivalsSeen_ = arrivals;
  // All waiting paths are cleared because the count does not say which file came; one still
  // missing is simply asked for again by the next Face call. Paths in failed stay failed.
  impl_->coming.clear();
  ++generation_;
}

uint64_t FontLibrary::generation() {
  CatchUpOnLateFiles();
  return generation_;
}

FontFace* FontLibrary::Face(const std::string& path) {
  if (!impl_->ft || path.empty()) return nullptr;
  CatchUpOnLateFiles();
  // The root is part of the key, so the same path under another resource root is a different face.
  const std::string key = Resources::Root() + "|" + path;
  if (auto it = impl_->faces.find(key); it != impl_->faces.end()) return it->second.get();
  if (impl_->failed.count(key) || impl_->coming.count(key)) return nullptr;
  auto file = Resources::FindFile(path, FontExtensions());
  if (!file) file = FindSystemFont(path, FontExtensions());
  if (!file && AskForLateFile(path)) {
    // A path on its way is kept apart from failed ones, since only this set is cleared by an
    // arrival. Until then lookups return null without asking again.
    impl_->coming.insert(key);
    return nullptr;
  }
  // Without a file, reading it names the reason in the log.
  if (!file) Resources::ReadBytes(path, FontExtensions());
  hb_blob_t* blob = file ? hb_blob_create_from_file_or_fail(file->c_str()) : nullptr;
  bool ok = false;
  std::unique_ptr<FontFace> face;
  if (blob) face = std::make_unique<FontFace>(impl_->ft, path, blob, ok);
  if (!ok) {
    Log::Error("ui: font \"" + path + "\" does not load");
    impl_->failed.insert(key);
    return nullptr;
  }
  FontFace* raw = face.get();
  impl_->faces.emplace(key, std::move(face));
  return raw;
}

GlyphAtlas& FontLibrary::atlas() {
  if (!impl_->atlas) impl_->atlas = std::make_unique<GlyphAtlas>();
  return *impl_->atlas;
}

ShapedRun FontLibrary::Shape(std::string_view text, const std::string& fontPath, float pixelSize) {
  ShapedRun out;
  std::vector<FontFace*> chain;
  if (FontFace* own = Face(fontPath)) chain.push_back(own);
  // The fallbacks load when a character first needs one (the web fetches them only then).
  bool withFallbacks = false;
  const auto addFallbacks = [&] {
    withFallbacks = true;
    for (const std::string& path : fallbacks_) {
      if (FontFace* f = Face(path); f && std::find(chain.begin(), chain.end(), f) == chain.end()) {
        chain.push_back(f);
      }
    }
  };
  // Without its own face the text is shaped by the fallbacks alone; with no face at all the run is
  // empty and its metrics are zero.
  if (chain.empty()) addFallbacks();
  if (chain.empty()) return out;

  // Characters with their byte offsets, each given the first face that has it.
  struct Char {
    char32_t c;
    uint32_t offset;
    uint32_t length;
    FontFace* face;
  };
  std::vector<Char> chars;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    // Bytes of the form 10xxxxxx continue a character, so a one-byte letter followed by a two-byte
    // one gives offsets 0 and 1 with lengths 1 and 2.
    while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) {
      ++len;
    }
    const auto cps = utf8::Decode(text.substr(i, len));
    const char32_t c = cps.empty() ? 0xFFFD : cps[0];
    FontFace* face = nullptr;
    // Spaces, newlines and marks stay with the previous character's face, which avoids needless
    // run breaks and fallback loads. At the start of the text they search the chain like other
    // characters.
    if ((IsCombining(c) || c == '\n' || IsSpace(c)) && !chars.empty()) face = chars.back().face;
    // The second pass happens only if the first found nothing and the fallbacks had not been added
    // yet.
    for (int pass = 0; !face && pass < 2; ++pass) {
      for (FontFace* f : chain) {
        if (f->HasCharacter(c)) {
          face = f;
          break;
        }
      }
      if (face || withFallbacks) break;
      addFallbacks();
    }
    if (!face) face = chain.front();
    chars.push_back({c, static_cast<uint32_t>(i), static_cast<uint32_t>(len), face});
    i += len;
  }

  hb_buffer_t* buffer = hb_buffer_create();
  std::set<FontFace*> used;
  size_t start = 0;
  while (start < chars.size()) {
    if (chars[start].c == '\n') {
      ShapedGlyph g;
      g.face = chars[start].face;
      g.cluster = chars[start].offset;
      g.isNewline = true;
      out.glyphs.push_back(g);
      ++start;
      continue;
    }
    size_t end = start + 1;
    while (end < chars.size() && chars[end].face == chars[start].face && chars[end].c != '\n') {
      ++end;
    }
    FontFace* face = chars[start].face;
    used.insert(face);
    const float scale = pixelSize / face->unitsPerEm();
    hb_buffer_clear_contents(buffer);
    // HarfBuzz gets the whole text plus the run's range, so it sees the neighbouring characters
    // and its clusters are byte offsets into the full text. For two ASCII letters, a space and two
    // three-byte characters in a fallback face, the second run starts at 3 and is 6 + 3 - 3 = 6
    // bytes long.
    hb_buffer_add_utf8(
        buffer, text.data(), static_cast<int>(text.size()), chars[start].offset,
        static_cast<int>(chars[end - 1].offset + chars[end - 1].length - chars[start].offset));
    // Clearing the buffer also drops direction, script and language, and shaping needs them, so
    // they are guessed anew for each run.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face->hb(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned k = 0; k < count; ++k) {
      ShapedGlyph g;
      g.face = face;
      // After shaping, codepoint holds a glyph index in this face, no longer a character.
      g.glyphIndex = info[k].codepoint;
      g.cluster = info[k].cluster;
      // At 40 pixels and 1000 units per em the scale is 0.04, so an advance of 600 units becomes
      // 24 pixels.
      g.offset = {pos[k].x_offset * scale, pos[k].y_offset * scale};
      g.advance = pos[k].x_advance * scale;
      // The character at the cluster decides whether a line may wrap here.
      for (size_t j = start; j < end; ++j) {
        if (chars[j].offset == g.cluster) {
          g.isSpace = IsSpace(chars[j].c);
          break;
        }
      }
      out.glyphs.push_back(g);
    }
    start = end;
  }
  hb_buffer_destroy(buffer);
  // Empty text and text of newlines alone shape no run; the first face still gives them a line
  // height.
  if (used.empty()) used.insert(chain.front());
  for (FontFace* f : used) {
    const float scale = pixelSize / f->unitsPerEm();
    out.ascender = std::max(out.ascender, f->ascender() * scale);
    out.descender = std::max(out.descender, f->descender() * scale);
    // The largest height of any single face, not the sum of the largest parts: faces of 32 + 8 and
    // 30 + 12 without a gap give 42, not 44.
    out.lineHeight =
        std::max(out.lineHeight, (f->ascender() + f->descender() + f->lineGap()) * scale);
  }
  return out;
}

}  // namespace engine

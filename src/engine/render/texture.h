#pragma once
// Pixels on the CPU, uploaded by the renderer when first drawn and again whenever the version
// changes (a glyph atlas that grows). Rows run top to bottom as in a PNG; a texture coordinate v
// of 0 is the first row. RGBA8, or one byte of coverage per pixel drawn as white with that alpha
// (text).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"

namespace engine {

class World;

struct Texture : Asset {
  enum class Format { Rgba8, Alpha8 };

  Texture();
  Texture(int width, int height, std::vector<uint8_t> pixels, Format format = Format::Rgba8);
  // Draws pixels its maker keeps writing (a glyph atlas): no copy; MarkChanged after each change.
  Texture(int width, int height, std::shared_ptr<std::vector<uint8_t>> shared, Format format);

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int bytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
  // Read back from the PNG if they were dropped after an upload.
  const std::vector<uint8_t>& pixels() const;
  // Replaces the pixels (pixels.size() must be width * height * bytesPerPixel) and bumps the
  // version.
  void SetPixels(int width, int height, std::vector<uint8_t> pixels, Format format = Format::Rgba8);
  // Marks the pixels changed after editing them in place through mutablePixels().
  std::vector<uint8_t>& mutablePixels() { return *pixels_; }
  void MarkChanged();
  // Marks rows [first, first + count) changed in place: a GPU copy that was current when the
  // first of them changed uploads only those rows (an atlas that gains a glyph).
  void MarkRowsChanged(int first, int count);
  uint64_t version() const { return version_; }
  // The rows changed since version rowsSince() (end <= first: none known; upload it whole).
  struct RowSpan {
    int first = 0;
    int end = 0;
  };
  RowSpan changedRows() const { return changedRows_; }
  uint64_t rowsSince() const { return rowsSince_; }
  // After an upload of the changed rows: later changes start a new span.
  void ForgetChangedRows() const;
  // Unique for the process: the renderer's key for the uploaded copy.
  uint64_t id() const { return id_; }

  // A picture read from a PNG resource: the renderer frees the CPU copy once the GPU holds it,
  // and it is read again from the file should another context need it.
  bool reloadable() const { return reloadable_; }
  // Frees the CPU copy (only a reloadable texture's; the picture does not change).
  void DropPixels() const;

  // Sampling: mipmapped and repeating for models; UI atlases want neither.
  bool mipmaps = true;
  bool repeat = true;

  static const std::vector<std::string>& Extensions();
  // Decodes a PNG (any format stb_image reads); null and one error line when it cannot.
  static std::shared_ptr<Texture> FromBytes(std::string bytes, std::string_view path);

  friend std::shared_ptr<Texture> LoadTexture(World& world, std::string_view path);

 private:
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::Rgba8;
  // Never null. The vector is a cache of the picture: dropping and reloading it keeps the
  // texture as it was, so both may happen through a const texture.
  std::shared_ptr<std::vector<uint8_t>> pixels_;
  bool reloadable_ = false;
  mutable bool dropped_ = false;
  uint64_t version_ = 1;
  mutable RowSpan changedRows_;
  mutable uint64_t rowsSince_ = 1;
  uint64_t id_;
};

// A PNG resource, decoded once per World (its assets) and shared. Null (after one error line
// naming the path) when it is missing or does not decode.
std::shared_ptr<Texture> LoadTexture(World& world, std::string_view path);
// The 1 x 1 white texture (untextured quads and materials).
std::shared_ptr<Texture> WhiteTexture();

}  // namespace engine

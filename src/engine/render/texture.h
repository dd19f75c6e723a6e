#pragma once
// RGBA8 pixels on the CPU, uploaded by the renderer when first drawn and again whenever the
// version changes (a glyph atlas that grows). Rows run top to bottom as in a PNG; a texture
// coordinate v of 0 is the first row.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"

namespace engine {

struct Texture : Asset {
  Texture();
  Texture(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Replaces the pixels (rgba.size() must be width * height * 4) and bumps the version.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Marks the pixels changed after editing them in place through mutablePixels().
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  void MarkChanged() { ++version_; }
  uint64_t version() const { return version_; }
  // Unique for the process: the renderer's key for the uploaded copy.
  uint64_t id() const { return id_; }

  // Sampling: mipmapped and repeating for models; UI atlases want neither.
  bool mipmaps = true;
  bool repeat = true;

  static const std::vector<std::string>& Extensions();
  // Decodes a PNG (any format stb_image reads); null and one error line when it cannot.
  static std::shared_ptr<Texture> FromBytes(std::string bytes, std::string_view path);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  uint64_t id_;
};

// A PNG resource, decoded once and shared. Null (after one error line naming the path) when it
// is missing or does not decode.
std::shared_ptr<Texture> LoadTexture(std::string_view path);
// Forgets every loaded texture (tests that count error lines start from a clean slate).
void ClearTextureCache();
// The 1 x 1 white texture (untextured quads and materials).
std::shared_ptr<Texture> WhiteTexture();

}  // namespace engine

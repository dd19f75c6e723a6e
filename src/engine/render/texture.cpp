/*
 * Keeps images in memory with an id and a version that rises on each marked change, and caches
 * loaded ones per World by path. Edits go through SetPixels or the Mark methods, which also track
 * the span of changed rows. A texture from LoadTexture may drop its bytes, and pixels() then reads
 * them back from the file on the next call.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "engine/core/asset_caches.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/render/image_decode.h"

namespace engine {
namespace {

uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// A World's textures (World::assets), by resource path.
struct TextureCache {
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};

}  // namespace

Texture::Texture() : pixels_(std::make_shared<std::vector<uint8_t>>()), id_(NextTextureId()) {}

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, Format format)
    : pixels_(std::make_shared<std::vector<uint8_t>>()), id_(NextTextureId()) {
  SetPixels(width, height, std::move(pixels), format);
}

Texture::Texture(int width, int height, std::shared_ptr<std::vector<uint8_t>> shared, Format format)
    : width_(width),
      height_(height),
      format_(format),
      pixels_(std::move(shared)),
      id_(NextTextureId()) {
  const size_t expected = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) *
                          static_cast<size_t>(bytesPerPixel());
  // A wrong byte count leaves an empty 0 x 0 texture, so size and buffer still agree: 4 x 2 at 4
  // bytes per pixel needs exactly 32.
  if (!pixels_ || pixels_->size() != expected) {
    Log::Error("Texture: shared pixel count does not match the size");
    width_ = height_ = 0;
    pixels_ = std::make_shared<std::vector<uint8_t>>();
  }
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba, Format format) {
  format_ = format;
  const size_t expected = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) *
                          static_cast<size_t>(bytesPerPixel());
  if (width < 0 || height < 0 || rgba.size() != expected) {
    Log::Error("Texture \"" + path + "\": pixel count does not match the size");
    width = height = 0;
    rgba.clear();
  }
  width_ = width;
  height_ = height;
  // A fresh vector, not a write into the old one, so whoever shares the former buffer keeps its
  // contents.
  pixels_ = std::make_shared<std::vector<uint8_t>>(std::move(rgba));
  dropped_ = false;
  MarkChanged();
}

// Clearing the row span along with the version step means the whole image changed, not some rows.
void Texture::MarkChanged() {
  ++version_;
  ForgetChangedRows();
}

// Clamps to the image and keeps one span covering all marks: rows 2 to 5, then 10 to 12, become 2
// to 12. An empty result leaves the version alone.
void Texture::MarkRowsChanged(int first, int count) {
  first = std::clamp(first, 0, height_);
  const int end = std::clamp(first + count, first, height_);
  if (end <= first) return;
  if (changedRows_.end <= changedRows_.first) {
    changedRows_ = {first, end};
  } else {
    changedRows_ = {std::min(changedRows_.first, first), std::max(changedRows_.end, end)};
  }
  ++version_;
}

// Records the version from which the next row span counts.
void Texture::ForgetChangedRows() const {
  changedRows_ = {};
  rowsSince_ = version_;
}

const std::vector<std::string>& Texture::Extensions() {
  static const std::vector<std::string> extensions{".png"};
  return extensions;
}

std::shared_ptr<Texture> Texture::FromBytes(std::string bytes, std::string_view path) {
  std::string error;
  auto image = DecodeImage(bytes, kMaxResourceImageSide, &error);
  if (!image) {
    Log::Error("Texture \"" + std::string(path) + "\": " + error);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(image->width, image->height, std::move(image->rgba));
  texture->path = std::string(path);
  return texture;
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (dropped_) {
    dropped_ = false;
    auto bytes = Resources::ReadBytes(path, Extensions());
    auto again = bytes ? FromBytes(std::move(*bytes), path) : nullptr;
    // The size must match because width_ and height_ stay as they were. Refilling the same vector
    // keeps shared holders on it.
    if (again && again->width() == width_ && again->height() == height_) {
      *pixels_ = std::move(*again->pixels_);
    } else {
      // The file changed or went: the texture keeps its size, drawn blank.
      pixels_->assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    }
  }
  return *pixels_;
}

void Texture::DropPixels() const {
  if (!reloadable_ || dropped_ || pixels_->empty()) return;
  // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
  std::vector<uint8_t>().swap(*pixels_);
  dropped_ = true;
}

std::shared_ptr<Texture> LoadTexture(World& world, std::string_view path) {
  auto& cache = AssetsOf(world).Get<TextureCache>().textures;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto texture = Resources::Load<Texture>(path);
  // Only a texture with a file behind it may drop its pixels; DropPixels ignores others.
  if (texture) texture->reloadable_ = true;
  // Remember failures too: one error line per path, not one per frame.
  cache.emplace(std::string(path), texture);
  return texture;
}

std::shared_ptr<Texture> WhiteTexture() {
  static const auto white =
      std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  return white;
}

}  // namespace engine

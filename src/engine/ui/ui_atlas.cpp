/*
 * Packs glyphs and pictures into one texture on shelves, left to right and then upwards. Allocate
 * hands out space, and WriteCoverage and Picture fill it; single pieces are not freed, so room
 * comes back only through Clear. NewFrame has to run before anything is placed, because a Clear
 * makes the coordinates handed out earlier useless, which the changed generation tells their
 * holders.
 */
#include "engine/ui/ui_atlas.h"

#include <algorithm>
#include <vector>

namespace engine {

UiAtlas::UiAtlas(int height) : height_(height), texture_(std::make_shared<Texture>()) {
  texture_->mipmaps = false;
  texture_->repeat = false;
  Clear(height);
}

void UiAtlas::Clear(int height) {
  height_ = std::clamp(height, kWhite * 4, kLargestHeight);
  texture_->SetPixels(kWidth, height_,
                      std::vector<uint8_t>(static_cast<size_t>(kWidth) * height_ * 4, 0));
  for (int y = 0; y < kWhite; ++y) {
    for (int x = 0; x < kWhite; ++x) std::fill_n(Texel(x, y), 4, uint8_t{255});
  }
  pictures_.clear();
  // The first shelf starts right of the white corner; the next one above it, a clear row between.
  shelfX_ = kWhite + 1;
  shelfY_ = 1;
  shelfHeight_ = kWhite - 1;
  ++generation_;
  lastClearFrame_ = frame_;
}

// (2, 2) is the point where the four middle texels of the corner meet, so linear filtering there
// blends white with white.
Vec2 UiAtlas::whiteUv() const {
  return Uv(kWhite / 2, kWhite / 2);
}

Vec2 UiAtlas::Uv(int x, int y) const {
  return {static_cast<float>(x) / kWidth, static_cast<float>(y) / static_cast<float>(height_)};
}

// On a fresh page a 100 x 40 request gets (5, 1) and makes the shelf 40 tall, so the next shelf
// starts at row 1 + 40 + 1 = 42. On failure x and y are left as they were.
bool UiAtlas::Allocate(int w, int h, int& x, int& y) {
  if (w <= 0 || h <= 0 || w + 2 > kWidth || h + 2 > height_) return false;
  if (shelfX_ + w + 1 > kWidth) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > height_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void UiAtlas::WriteCoverage(int x, int y, int w, int h, const uint8_t* topRow, int pitch) {
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = topRow + static_cast<ptrdiff_t>(row) * pitch;
    uint8_t* dst = Texel(x, y + h - 1 - row);
    for (int i = 0; i < w; ++i, dst += 4) dst[0] = dst[1] = dst[2] = 255, dst[3] = src[i];
  }
  texture_->MarkRowsChanged(y, h);
}

std::optional<AtlasBox> UiAtlas::Picture(const Texture& picture) {
  if (auto it = pictures_.find(picture.id()); it != pictures_.end()) return it->second;
  const int w = picture.width(), h = picture.height();
  if (picture.format() != Texture::Format::Rgba8 || w <= 0 || h <= 0) return std::nullopt;
  // Never fits: it keeps a texture of its own.
  if (w + 4 > kWidth || h + 4 > kLargestHeight) return std::nullopt;
  int x = 0, y = 0;
  // A picture 1500 texels tall passes the check above, which uses the largest height, but fails
  // here on a 1024 page; wantsRoom_ then makes NewFrame double the page.
  if (!Allocate(w + 2, h + 2, x, y)) {
    wantsRoom_ = true;
    return std::nullopt;
  }
  const std::vector<uint8_t>& src = picture.pixels();
  if (src.size() != static_cast<size_t>(w) * h * 4) return std::nullopt;
  // With h = 2, page rows 0 to 3 read picture rows 1, 1, 0, 0.
  for (int row = 0; row < h + 2; ++row) {
    // Page rows run up, the picture's down; the border repeats the nearest edge texel.
    const int from = std::clamp(h - row, 0, h - 1);
    const uint8_t* line = &src[static_cast<size_t>(from) * w * 4];
    uint8_t* dst = Texel(x, y + row);
    std::copy_n(line, 4, dst);
    std::copy_n(line, static_cast<size_t>(w) * 4, dst + 4);
    std::copy_n(line + (w - 1) * 4, 4, dst + (w + 1) * 4);
  }
  texture_->MarkRowsChanged(y, h + 2);
  // The picture's own copy goes; it is read again from its file should it be needed.
  picture.DropPixels();
  const AtlasBox box{Uv(x + 1, y + 1), Uv(w, h)};
  pictures_.emplace(picture.id(), box);
  return box;
}

void UiAtlas::NewFrame() {
  ++frame_;
  if (!wantsRoom_) return;
  // A request lasts one frame; a picture that still finds no room asks again when it is next
  // drawn.
  wantsRoom_ = false;
  if (height_ < kLargestHeight) {
    Clear(height_ * 2);
  } else if (frame_ - lastClearFrame_ >= kFramesBetweenClears) {
    Clear(height_);
  }
}

}  // namespace engine

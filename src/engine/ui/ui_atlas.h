#pragma once
// The one texture the interface draws from: a white corner for plain quads, the pictures screens
// show (copied in when first drawn) and the glyphs texts need (rasterised in when first used), so
// that a screen's interface is one run of one program instead of a draw per texture change.
// Rows run bottom-up (row 0 at v = 0), four bytes a texel, colours not premultiplied; glyphs are
// white with their coverage as alpha. Filled in shelves; when a picture no longer fits, the next
// frame starts it again empty, twice as tall up to the largest side every GL ES 3.0 and WebGL 2
// device takes (the generation grows: glyphs and pictures are placed again as they are drawn).
// 1024 x 1024 holds a menu screen; the costume list's icons and the race's banners need more.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// Where a picture lies: page texture coordinates are `origin + uv * size` for the picture's own
// uv (v = 0 at its bottom).
struct AtlasBox {
  Vec2 origin{0};
  Vec2 size{0};
};

class UiAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kFirstHeight = 1024;
  static constexpr int kLargestHeight = 2048;

  explicit UiAtlas(int height = kFirstHeight);

  // A free w x h rectangle at (x, y) with a clear texel around it; false when the page is full.
  bool Allocate(int w, int h, int& x, int& y);
  // Coverage rows (top-down, as a rasteriser writes them) as white texels at (x, y) upwards.
  void WriteCoverage(int x, int y, int w, int h, const uint8_t* topRow, int pitch);
  // Where the picture lies, copying it in with its edge texels repeated around it (so filtering
  // at its border reads as it would from a texture of its own) when it is new. Nullopt when it
  // does not fit (the next NewFrame makes room if it can) or is not an RGBA picture.
  std::optional<AtlasBox> Picture(const Texture& picture);
  // Called once a frame before anything is placed: starts again taller (or, at the largest
  // height, empty, at most every few seconds) when a picture did not fit last frame.
  void NewFrame();
  // Empties the page, `height` texels tall (at most the largest); the generation grows.
  void Clear(int height);

  // The plain quads' texel: the middle of the white corner.
  Vec2 whiteUv() const;
  // A texel position as a texture coordinate.
  Vec2 Uv(int x, int y) const;
  int height() const { return height_; }
  uint64_t generation() const { return generation_; }
  size_t pictureCount() const { return pictures_.size(); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  static constexpr int kWhite = 4;  // the white corner's side
  // At the largest height, a page that keeps overflowing is emptied no more often than this.
  static constexpr int kFramesBetweenClears = 60;

  uint8_t* Texel(int x, int y) { return &texture_->mutablePixels()[(size_t(y) * kWidth + x) * 4]; }

  int height_;
  std::shared_ptr<Texture> texture_;                 // never null
  std::unordered_map<uint64_t, AtlasBox> pictures_;  // by texture id
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint64_t generation_ = 1;
  bool wantsRoom_ = false;
  int64_t frame_ = 0, lastClearFrame_ = 0;
};

}  // namespace engine

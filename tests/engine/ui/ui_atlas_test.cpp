// The interface's atlas: pictures copied in as they would be sampled from their own texture, the
// white corner plain quads draw through, and room made when a screen needs more than the page.
#include "engine/ui/ui_atlas.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using engine::Texture;
using engine::UiAtlas;
using Rgba = std::array<uint8_t, 4>;

// A w x h picture whose texel (x, y) from its top-left is {x, y, 7, 255}.
std::shared_ptr<Texture> Numbered(int w, int h) {
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) px.insert(px.end(), {uint8_t(x), uint8_t(y), 7, 255});
  }
  return std::make_shared<Texture>(w, h, std::move(px));
}

// The page's texel at texture coordinate uv (row 0 at v = 0).
Rgba At(const UiAtlas& atlas, engine::Vec2 uv) {
  const int x = static_cast<int>(uv.x * UiAtlas::kWidth);
  const int y = static_cast<int>(uv.y * atlas.height());
  const uint8_t* p = &atlas.texture()->pixels()[(static_cast<size_t>(y) * UiAtlas::kWidth + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(UiAtlas, APictureLiesUprightWithItsEdgesRepeatedAroundIt) {
  UiAtlas atlas(64);
  const auto picture = Numbered(5, 3);
  const auto box = atlas.Picture(*picture);
  ASSERT_TRUE(box);
  const engine::Vec2 texel(1.0f / UiAtlas::kWidth, 1.0f / 64);
  EXPECT_NEAR(box->size.x, 5 * texel.x, 1e-6f);
  EXPECT_NEAR(box->size.y, 3 * texel.y, 1e-6f);
  // The picture's uv (0, 0) is its bottom-left: its last row, first column; v up is rows up.
  const engine::Vec2 half = texel * 0.5f;
  EXPECT_EQ(At(atlas, box->origin + half), (Rgba{0, 2, 7, 255}));
  EXPECT_EQ(At(atlas, box->origin + box->size - half), (Rgba{4, 0, 7, 255}));
  // One texel outside each edge repeats it, so filtering at the border reads no neighbour.
  EXPECT_EQ(At(atlas, box->origin - texel + half), (Rgba{0, 2, 7, 255}));
  EXPECT_EQ(At(atlas, box->origin + box->size + half), (Rgba{4, 0, 7, 255}));
  // Asked again, it is where it was: no second copy.
  EXPECT_EQ(atlas.Picture(*picture)->origin, box->origin);
  EXPECT_EQ(atlas.pictureCount(), 1u);
  EXPECT_EQ(At(atlas, atlas.whiteUv()), (Rgba{255, 255, 255, 255}));
}

TEST(UiAtlas, APictureThatDoesNotFitMakesRoomTheNextFrame) {
  UiAtlas atlas;
  const auto small = Numbered(8, 8);
  ASSERT_TRUE(atlas.Picture(*small));
  const auto big = Numbered(16, UiAtlas::kFirstHeight);
  EXPECT_FALSE(atlas.Picture(*big));  // drawn from its own texture this frame
  const uint64_t generation = atlas.generation();
  atlas.NewFrame();
  EXPECT_EQ(atlas.height(), UiAtlas::kLargestHeight);
  EXPECT_GT(atlas.generation(), generation);
  EXPECT_EQ(atlas.pictureCount(), 0u);  // everything is placed again as it is drawn
  EXPECT_TRUE(atlas.Picture(*big));
  EXPECT_EQ(At(atlas, atlas.whiteUv()), (Rgba{255, 255, 255, 255}));
  // Larger than any page every device takes: never in the atlas, and no room is made for it.
  const auto huge = Numbered(UiAtlas::kWidth, 4);
  EXPECT_FALSE(atlas.Picture(*huge));
  const uint64_t after = atlas.generation();
  atlas.NewFrame();
  EXPECT_EQ(atlas.generation(), after);
}

TEST(UiAtlas, AtTheLargestSideAFullPageIsEmptiedOnlyEveryFewSeconds) {
  UiAtlas atlas(UiAtlas::kLargestHeight);
  const auto wide = Numbered(UiAtlas::kWidth - 8, 600);
  ASSERT_TRUE(atlas.Picture(*wide));
  ASSERT_TRUE(atlas.Picture(*Numbered(UiAtlas::kWidth - 8, 600)));
  ASSERT_TRUE(atlas.Picture(*Numbered(UiAtlas::kWidth - 8, 600)));
  // A screen that needs more than the page keeps drawing the rest from their own textures
  // instead of emptying the page (and rasterising its glyphs again) every frame.
  const auto more = Numbered(UiAtlas::kWidth - 8, 600);
  int clears = 0;
  for (int frame = 0; frame < 100; ++frame) {
    const uint64_t before = atlas.generation();
    if (!atlas.Picture(*more)) {
      atlas.Picture(*wide);
      atlas.NewFrame();
    }
    clears += atlas.generation() != before;
  }
  EXPECT_GE(clears, 1);
  EXPECT_LE(clears, 2);
}

}  // namespace

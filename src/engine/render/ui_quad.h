#pragma once
// What the UI hands the renderer each frame: quads grouped in layers.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// A textured quad. Corners run bottom-left, bottom-right, top-right, top-left: in screen pixels
// (origin bottom-left) for screen layers, in the layer's local units for world layers. Texture
// coordinates: v = 0 is the texture's first (top) row.
struct UiQuad {
  Vec2 corners[4];
  Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  ColorRGBA color{1, 1, 1, 1};
  std::shared_ptr<const Texture> texture;  // null: plain colour
};

struct UiLayer {
  enum class Space { Screen, World };
  Space space = Space::Screen;
  // Screen layers: 0 draws over everything; > 0 places the layer on the main camera's view
  // plane at that distance, inside the 3D scene and hidden by what stands in front of it.
  float planeDistance = 0;
  // Among layers at the same distance, higher draws later (on top).
  int sortingOrder = 0;
  // World layers: local units to world.
  Mat4 model{1};
  // Pixels (screen layers) are those of this screen size; the renderer scales them to the
  // viewport. Zero: the viewport's own size.
  Vec2 screenSize{0, 0};
  std::vector<UiQuad> quads;
  // The layer's atlas when its pictures and glyphs share one texture: plain quads draw through
  // its white texel at `atlasWhite`, so the whole layer is one run of one program.
  std::shared_ptr<const Texture> atlas;
  Vec2 atlasWhite{0, 0};
};

}  // namespace engine

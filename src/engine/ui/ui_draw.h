#pragma once
// What the UI hands to the renderer each frame: quads in screen pixels (origin bottom-left) or,
// for world canvases, in the canvas's reference units with a model matrix, grouped in layers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GlyphAtlas;

// The texture of a quad: none (white), a PNG sprite by resource path, or the glyph atlas.
struct UiTextureRef {
  enum class Kind { White, Sprite, GlyphAtlas };
  Kind kind = Kind::White;
  std::string spritePath;             // Kind::Sprite
  const GlyphAtlas* atlas = nullptr;  // Kind::GlyphAtlas
  bool operator==(const UiTextureRef&) const = default;
};

struct UiDrawQuad {
  // bottom-left, top-left, top-right, bottom-right
  Vec2 corners[4];
  Vec2 uvs[4];  // texture coordinates, v = 0 at the bottom of the image
  ColorRGBA color;
  UiTextureRef texture;
};

struct UiDrawLayer {
  // 0: over everything; > 0: inside the 3D scene on the main camera's plane at that distance.
  float planeDistance = 0;
  int sortingOrder = 0;
  bool worldSpace = false;
  Mat4 model{1.0f};               // world space: reference units to world
  Vec2 screenSize{0};             // screen layers: the pixel size the corners refer to
  std::vector<UiDrawQuad> quads;  // back to front
  std::string name;               // the canvas object's path, for diagnostics
};

}  // namespace engine

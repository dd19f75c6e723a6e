// Hands the UI's layers to the renderer's UI batch: corners and texture coordinates in the
// renderer's order, glyphs and pictures from the interface's atlas (a picture that does not fit
// there this frame as the renderer's PNG texture), plain quads left for the renderer to draw
// through the atlas's white corner or with its plain program.
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/ui_quad.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_system_impl.h"

namespace engine {
namespace {

UiLayer Convert(World& world, const UiDrawLayer& in, UiAtlas& atlas) {
  UiLayer out;
  out.space = in.worldSpace ? UiLayer::Space::World : UiLayer::Space::Screen;
  out.planeDistance = in.planeDistance;
  out.sortingOrder = in.sortingOrder;
  out.model = in.model;
  out.screenSize = in.screenSize;
  out.atlas = atlas.texture();
  out.atlasWhite = atlas.whiteUv();
  out.quads.reserve(in.quads.size());
  // Ours run bottom-left, top-left, top-right, bottom-right; the renderer's bottom-left,
  // bottom-right, top-right, top-left. The atlas's rows run up as ours do; a picture of its own
  // has v = 0 at its top.
  static constexpr int kOrder[4] = {0, 3, 2, 1};
  for (const UiDrawQuad& q : in.quads) {
    UiQuad u;
    AtlasBox box{{0, 0}, {1, 1}};
    bool flip = false;
    switch (q.texture.kind) {
      case UiTextureRef::Kind::White:
        break;
      case UiTextureRef::Kind::Sprite: {
        auto picture = LoadTexture(world, q.texture.spritePath);
        if (!picture) continue;
        if (auto placed = atlas.Picture(*picture)) {
          box = *placed;
          u.texture = atlas.texture();
        } else {
          u.texture = std::move(picture);
          flip = true;
        }
        break;
      }
      case UiTextureRef::Kind::GlyphAtlas:
        if (!q.texture.atlas) continue;
        u.texture = atlas.texture();
        break;
    }
    for (int i = 0; i < 4; ++i) {
      u.corners[i] = q.corners[kOrder[i]];
      const Vec2 uv = box.origin + q.uvs[kOrder[i]] * box.size;
      u.uvs[i] = {uv.x, flip ? 1 - uv.y : uv.y};
    }
    u.color = q.color;
    out.quads.push_back(std::move(u));
  }
  return out;
}

}  // namespace

void UiSystem::SubmitToRenderer() {
  auto* renderer = world_.GetSubsystem<RenderSystem>();
  if (!renderer) return;  // headless: layout and hit testing only
  UiAtlas& atlas = FontLibrary::Of(world_).atlas().page();
  atlas.NewFrame();
  for (const UiDrawLayer& layer : BuildDrawLayers()) {
    if (layer.quads.empty()) continue;
    renderer->SubmitUiLayer(Convert(world_, layer, atlas));
  }
}

}  // namespace engine

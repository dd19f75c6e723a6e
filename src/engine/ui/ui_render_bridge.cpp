// Hands the UI's layers to the renderer's UI batch: corners and texture coordinates in the
// renderer's order, sprites as the renderer's PNG textures, the glyph atlas as one texture that
// follows the atlas's changes.
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/ui_quad.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_system_impl.h"

namespace engine {
namespace {

// The atlas as a texture that draws the atlas's own pixels, uploaded again when they change.
// Its first row is the atlas's bottom one, so the atlas's texture coordinates hold as they are.
struct AtlasTexture {
  std::shared_ptr<Texture> texture;
  const GlyphAtlas* atlas = nullptr;
  uint64_t version = 0;

  std::shared_ptr<const Texture> For(const GlyphAtlas& source) {
    if (!texture || atlas != &source) {
      texture = std::make_shared<Texture>(source.width(), source.height(), source.sharedPixels(),
                                          Texture::Format::Alpha8);
      texture->mipmaps = false;
      texture->repeat = false;
      atlas = &source;
    } else if (version != source.version()) {
      texture->MarkChanged();
    }
    version = source.version();
    return texture;
  }
};

UiLayer Convert(World& world, const UiDrawLayer& in, AtlasTexture& atlas) {
  UiLayer out;
  out.space = in.worldSpace ? UiLayer::Space::World : UiLayer::Space::Screen;
  out.planeDistance = in.planeDistance;
  out.sortingOrder = in.sortingOrder;
  out.model = in.model;
  out.screenSize = in.screenSize;
  out.quads.reserve(in.quads.size());
  // Ours run bottom-left, top-left, top-right, bottom-right; the renderer's bottom-left,
  // bottom-right, top-right, top-left, with v = 0 at the top of the picture.
  static constexpr int kOrder[4] = {0, 3, 2, 1};
  for (const UiDrawQuad& q : in.quads) {
    UiQuad u;
    const bool atlasRows = q.texture.kind == UiTextureRef::Kind::GlyphAtlas;
    for (int i = 0; i < 4; ++i) {
      u.corners[i] = q.corners[kOrder[i]];
      const Vec2 uv = q.uvs[kOrder[i]];
      u.uvs[i] = {uv.x, atlasRows ? uv.y : 1 - uv.y};
    }
    u.color = q.color;
    switch (q.texture.kind) {
      case UiTextureRef::Kind::White:
        break;
      case UiTextureRef::Kind::Sprite:
        u.texture = LoadTexture(world, q.texture.spritePath);
        if (!u.texture) continue;
        break;
      case UiTextureRef::Kind::GlyphAtlas:
        if (!q.texture.atlas) continue;
        u.texture = atlas.For(*q.texture.atlas);
        break;
    }
    out.quads.push_back(std::move(u));
  }
  return out;
}

}  // namespace

struct UiSystem::RenderBridge {
  AtlasTexture atlas;
};

void UiSystem::SubmitToRenderer() {
  auto* renderer = world_.GetSubsystem<RenderSystem>();
  if (!renderer) return;  // headless: layout and hit testing only
  if (!bridge_) bridge_ = std::shared_ptr<RenderBridge>(new RenderBridge());
  for (const UiDrawLayer& layer : BuildDrawLayers()) {
    if (layer.quads.empty()) continue;
    renderer->SubmitUiLayer(Convert(world_, layer, bridge_->atlas));
  }
}

}  // namespace engine

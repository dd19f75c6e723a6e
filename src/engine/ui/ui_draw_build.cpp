// Turns the laid-out elements into the renderer's quads.
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system_impl.h"

namespace engine {
namespace {

// The exact comparison works for elements without rotation, because a zero angle gives a sine of
// exactly 0 and leaves the edges' coordinates equal.
bool AxisAligned(const UiDrawQuad& q) {
  return q.corners[0].x == q.corners[1].x && q.corners[2].x == q.corners[3].x &&
         q.corners[1].y == q.corners[2].y && q.corners[0].y == q.corners[3].y;
}

// Cuts an axis-aligned quad to `clip`; false when nothing is left.
bool ClipQuad(UiDrawQuad& q, const Rect& clip) {
  // A tilted quad is not cut: it is kept whole if its bounding box overlaps the clip, and dropped
  // otherwise.
  if (!AxisAligned(q)) {
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec2& c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    return hi.x > clip.x && lo.x < clip.x + clip.width && hi.y > clip.y &&
           lo.y < clip.y + clip.height;
  }
  const Vec2 lo = q.corners[0], hi = q.corners[2];
  const Vec2 uvLo = q.uvs[0], uvHi = q.uvs[2];
  const Vec2 cLo = glm::max(lo, clip.min()), cHi = glm::min(hi, clip.max());
  if (cHi.x <= cLo.x || cHi.y <= cLo.y) return false;
  // Keeps the divisions below from dividing by zero on a quad without width or height.
  const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
  // Texture coordinates move in proportion to the cut: a quad from x = 0 to 100 with u from 0 to
  // 1, clipped at x = 25, starts at u = 0.25.
  const Vec2 uLo = uvLo + (uvHi - uvLo) * ((cLo - lo) / span);
  const Vec2 uHi = uvLo + (uvHi - uvLo) * ((cHi - lo) / span);
  q.corners[0] = {cLo.x, cLo.y}, q.corners[1] = {cLo.x, cHi.y};
  q.corners[2] = {cHi.x, cHi.y}, q.corners[3] = {cHi.x, cLo.y};
  q.uvs[0] = {uLo.x, uLo.y}, q.uvs[1] = {uLo.x, uHi.y};
  q.uvs[2] = {uHi.x, uHi.y}, q.uvs[3] = {uHi.x, uLo.y};
  return true;
}

// Each quad goes from element space to canvas space, is clipped, and is then scaled to pixels. The
// order matters because node.clip is in canvas units. World canvases skip the last step, and their
// model matrix does the rest.
void BuildLayer(const UiCanvasState& state, UiObjectInfoCache& infos, UiDrawLayer& layer) {
  std::vector<UiDrawQuad> local;
  const float ppu = state.pixelsPerUnit;
  const bool screen = state.canvas->isScreenSpace();
  for (const UiNode& node : state.nodes) {
    for (Graphic* g : infos.Of(*node.object).graphics) {
      if (!g->enabled()) continue;
      local.clear();
      g->Populate(node.rect, ppu, local);
      for (UiDrawQuad& q : local) {
        for (Vec2& corner : q.corners) corner = Vec2(node.matrix * glm::vec3(corner, 1));
        if (node.clipped && !ClipQuad(q, node.clip)) continue;
        if (screen) {
          for (Vec2& corner : q.corners) corner *= ppu;
        }
        layer.quads.push_back(q);
      }
    }
  }
}

}  // namespace

std::vector<UiDrawLayer> UiSystem::BuildDrawLayers() {
  // Brings the states' nodes up to date before they are read.
  Layout();
  std::vector<UiDrawLayer> layers;
  for (const UiCanvasState& state : impl_->states) {
    if (!state.laidOut) continue;
    const Canvas& canvas = *state.canvas;
    UiDrawLayer layer;
    layer.worldSpace = !canvas.isScreenSpace();
    layer.planeDistance = canvas.effectivePlaneDistance();
    layer.sortingOrder = canvas.sortingOrder();
    layer.screenSize = screen_;
    if (layer.worldSpace) layer.model = canvas.gameObject().transform().localToWorldMatrix();
    layer.name = canvas.gameObject().Path();
    BuildLayer(state, impl_->infos, layer);
    layers.push_back(std::move(layer));
  }
  // Back to front: world labels, then the camera layers far to near, then the overlays.
  std::stable_sort(layers.begin(), layers.end(), [](const UiDrawLayer& a, const UiDrawLayer& b) {
    if (a.worldSpace != b.worldSpace) return a.worldSpace;
    // Distance 0 means an overlay, so it counts as -1 to sort behind every positive distance: 0, 5
    // and 10 come out as 10, 5, 0. Layers equal in all keys keep the order of the states, as the
    // sort is stable.
    const float da = a.planeDistance == 0 ? -1 : a.planeDistance;
    const float db = b.planeDistance == 0 ? -1 : b.planeDistance;
    if (da != db) return da > db;
    return a.sortingOrder < b.sortingOrder;
  });
  return layers;
}

}  // namespace engine

// The layout pass: places every element of a canvas from the root down, in drawing order.
#include <cmath>
#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system_impl.h"

namespace engine {
namespace {

void Mix(uint64_t& h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Mixes in flags and version counters over the subtree, in child order. An inactive object adds
// its own state but not its children's, as they are not placed. New state that affects placement
// needs a Mix here, or the signature won't show that it changed.
void SignatureOf(SceneObject& o, UiObjectInfoCache& infos, uint64_t& h) {
  Mix(h, reinterpret_cast<uintptr_t>(&o));
  Mix(h, o.activeSelf());
  Mix(h, o.isDestroying());
  Mix(h, o.transform().version());
  Mix(h, o.childCount());
  const UiObjectInfo& info = infos.Of(o);
  for (const auto& c : o.components()) Mix(h, c->enabled());
  if (info.rect) Mix(h, info.rect->version());
  if (info.group) Mix(h, info.group->version());
  if (info.selectable) Mix(h, Bits(info.selectable->visualScale()));
  if (!o.activeSelf()) return;
  for (const auto& child : o.children()) SignatureOf(*child, infos, h);
}

float ZRotationRadians(const Quat& q) {
  // Rotation about z of a UI element (its tilt in the screen plane).
  const Vec3 right = q * Vec3(1, 0, 0);
  return std::atan2(right.y, right.x);
}

// Scales, then rotates, then translates: a quarter turn with scale (2, 1) takes (1, 0) to (0, 2),
// and translate is added to that.
glm::mat3 Affine(const Vec2& translate, float radians, const Vec2& scale) {
  const float c = std::cos(radians), s = std::sin(radians);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
  m[2] = glm::vec3(translate, 1);
  return m;
}

// Gives the upright box around the four transformed corners, so a tilted mask clips to more than
// its own outline: a 100 x 100 square turned 45 degrees yields a box about 141 on a side.
Rect Bounds(const glm::mat3& m, const Rect& r) {
  const Vec2 pts[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, r.max()};
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec2& p : pts) {
    const Vec2 q(m * glm::vec3(p, 1));
    lo = glm::min(lo, q), hi = glm::max(hi, q);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rects that don't meet give a zero side instead of a negative one: x ranges 0 to 10 and 20 to 30
// give x = 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const Vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
  return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

// The cached flag only spares the casts on objects without a handler; enabled() is read live
// because switching it doesn't rebuild the cached info.
bool TakesPointer(const SceneObject& o, const UiObjectInfo& info) {
  if (info.pointerHandler) {
    for (const auto& c : o.components()) {
      if (c->enabled() && dynamic_cast<const UiPointerHandler*>(c.get())) return true;
    }
  }
  for (const Graphic* g : info.graphics) {
    if (g->enabled() && g->raycastTarget()) return true;
  }
  return false;
}

// Walks one canvas depth first and appends a node for each element it places, parents before
// children, in reference units. The clip is passed by value, so a mask affects its descendants but
// not its siblings.
class LayoutWalk {
 public:
  LayoutWalk(std::vector<UiNode>& nodes, float ppu, UiObjectInfoCache& infos)
      : nodes_(nodes), ppu_(ppu), infos_(infos) {}

  // `rect`/`matrix`: the element's own placement, already decided.
  void Place(SceneObject& o, const Rect& rect, const glm::mat3& matrix, bool clipped, Rect clip) {
    const UiObjectInfo& info = infos_.Of(o);
    // An element on its way out (destroyed this frame) shows until the frame ends but takes
    // no more presses: a second tap on Start in the same frame finds nothing.
    UiNode node{&o, rect, matrix, clipped, clip, !o.isDestroying() && TakesPointer(o, info)};
    if (info.rect) info.rect->SetLayoutResult(rect, matrix, ppu_);
    // The node above already holds the incoming clip, so a mask cuts its children but not itself.
    // A nested mask can only narrow the clip.
    if (info.mask) {
      const Rect mine = Bounds(matrix, rect);
      clip = clipped ? Intersect(clip, mine) : mine;
      clipped = true;
    }
    nodes_.push_back(node);
    // Has to come before the loop, where PlaceChild reads each child's driven() placement.
    ArrangeChildren(o, rect);
    for (const auto& child : o.children()) {
      if (!child->activeSelf()) {
        // Place doesn't enter an inactive child, so layout results from an earlier pass are
        // cleared for its whole subtree here.
        ClearSubtree(*child);
        continue;
      }
      PlaceChild(*child, rect, matrix, clipped, clip);
    }
  }

 private:
  void ClearSubtree(SceneObject& o) {
    if (auto* rt = infos_.Of(o).rect) rt->ClearLayout();
    for (const auto& child : o.children()) ClearSubtree(*child);
  }

  // A child's own size before any layout group (sizeDelta, or what a size fitter wants).
  Vec2 OwnSize(SceneObject& o, RectTransform& rt) {
    Vec2 size = glm::max(rt.sizeDelta(), Vec2(0));
    const UiObjectInfo& info = infos_.Of(o);
    auto* fitter = info.fitter;
    auto* group = info.group;
    // Without an enabled group the fitter falls back to sizeDelta. ChildSizes calls OwnSize for
    // each child in turn, so nested fitters are measured from the inside out.
    if (fitter && group && group->enabled()) {
      const Vec2 preferred = group->PreferredSize(ChildSizes(o, nullptr));
      if (fitter->fitsWidth()) size.x = preferred.x;
      if (fitter->fitsHeight()) size.y = preferred.y;
    }
    return size;
  }

  std::vector<Vec2> ChildSizes(SceneObject& o, std::vector<RectTransform*>* rts) {
    std::vector<Vec2> sizes;
    for (const auto& child : o.children()) {
      if (!child->activeSelf()) continue;
      auto* rt = infos_.Of(*child).rect;
      if (!rt) continue;
      sizes.push_back(OwnSize(*child, *rt));
      if (rts) rts->push_back(rt);
    }
    return sizes;
  }

  void ArrangeChildren(SceneObject& o, const Rect& rect) {
    // Reset even when there is no group, so the children of a group that was disabled go back to
    // their anchors.
    for (const auto& child : o.children()) {
      if (auto* rt = infos_.Of(*child).rect) rt->driven().active = false;
    }
    auto* group = infos_.Of(o).group;
    if (!group || !group->enabled()) return;
    std::vector<RectTransform*> rts;
    const std::vector<Vec2> sizes = ChildSizes(o, &rts);
    group->Arrange(rect, rts, sizes);
  }

  void PlaceChild(SceneObject& o, const Rect& parentRect, const glm::mat3& parentMatrix,
                  bool clipped, const Rect& clip) {
    const UiObjectInfo& info = infos_.Of(o);
    auto* rt = info.rect;
    if (!rt) {
      // A plain group fills its parent.
      Place(o, parentRect, parentMatrix * ElementTransform(o, Vec2(0), 1), clipped, clip);
      return;
    }
    Vec2 size, pivotPos;
    if (rt->driven().active) {
      size = rt->driven().size;
      pivotPos = rt->driven().position;
    } else {
      // In a 200 x 100 parent at (0, 0), anchors (0, 0) to (1, 1) with sizeDelta (-20, -10) give a
      // size of 180 x 90; a pivot of (0.5, 0.5) with no anchoredPosition then lands at (100, 50).
      const Vec2 lo =
          parentRect.min() + rt->anchorMin() * Vec2(parentRect.width, parentRect.height);
      const Vec2 hi =
          parentRect.min() + rt->anchorMax() * Vec2(parentRect.width, parentRect.height);
      size = hi - lo + rt->sizeDelta();
      auto* fitter = info.fitter;
      if (fitter && (fitter->fitsWidth() || fitter->fitsHeight())) {
        const Vec2 own = OwnSize(o, *rt);
        if (fitter->fitsWidth()) size.x = own.x;
        if (fitter->fitsHeight()) size.y = own.y;
      }
      size = glm::max(size, Vec2(0));
      pivotPos = lo + (hi - lo) * rt->pivot() + rt->anchoredPosition();
    }
    // Puts the pivot at the origin of the element's own space, so the matrix rotates and scales
    // around it.
    const Rect rect{-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y};
    float pressScale = 1;
    // The press scale goes into the matrix and not the size, so children scale along and the sizes
    // used for layout stay the same.
    if (auto* s = info.selectable) pressScale = s->visualScale();
    Place(o, rect, parentMatrix * ElementTransform(o, pivotPos, pressScale), clipped, clip);
  }

  static glm::mat3 ElementTransform(SceneObject& o, const Vec2& pivotPos, float extraScale) {
    const Transform& t = o.transform();
    const Vec2 offset(t.localPosition().x, t.localPosition().y);
    const Vec2 scale = Vec2(t.localScale().x, t.localScale().y) * extraScale;
    return Affine(pivotPos + offset, ZRotationRadians(t.localRotation()), scale);
  }

  std::vector<UiNode>& nodes_;
  float ppu_;
  UiObjectInfoCache& infos_;
};

}  // namespace

// Reuses an entry only while the object's component pointers match in number and order; otherwise
// it casts them all again, and the first of a kind wins except for graphics, which are all kept.
// PlaceChild holds the returned reference while Of runs for other objects, so adding an entry must
// not move existing ones.
const UiObjectInfo& UiObjectInfoCache::Of(SceneObject& o) {
  const ObjectHandle handle = o.handle();
  const uint64_t key = (static_cast<uint64_t>(handle.index) << 32) | handle.generation;
  auto& entry = infos_[key];
  UiObjectInfo& info = entry.second;
  const auto& components = o.components();
  bool same = entry.first == handle && info.components.size() == components.size();
  for (size_t i = 0; same && i < components.size(); ++i)
    same = info.components[i] == components[i].get();
  if (same) return info;
  entry.first = handle;
  info = {};
  for (const auto& c : components) {
    Component* raw = c.get();
    info.components.push_back(raw);
    if (auto* rt = dynamic_cast<RectTransform*>(raw); rt && !info.rect) info.rect = rt;
    if (auto* g = dynamic_cast<LayoutGroup*>(raw); g && !info.group) info.group = g;
    if (auto* f = dynamic_cast<ContentSizeFitter*>(raw); f && !info.fitter) info.fitter = f;
    if (auto* s = dynamic_cast<Selectable*>(raw); s && !info.selectable) info.selectable = s;
    if (dynamic_cast<RectMask2D*>(raw)) info.mask = true;
    if (dynamic_cast<UiPointerHandler*>(raw)) info.pointerHandler = true;
    if (auto* g = dynamic_cast<Graphic*>(raw)) info.graphics.push_back(g);
  }
  return info;
}

// Of only adds entries, so those of destroyed objects stay until this runs.
void UiObjectInfoCache::Prune(World& world) {
  std::erase_if(infos_, [&world](const auto& e) { return !Resolve(world, e.second.first); });
}

uint64_t UiSystem::Impl::Signature(const Canvas& canvas) {
  uint64_t h = canvas.version();
  Mix(h, canvas.worldCamera() != nullptr);
  SignatureOf(canvas.gameObject(), infos, h);
  return h;
}

// A 1920 x 1080 screen at scale factor 1.5 is laid out as a 1280 x 720 rect. Other canvases use
// the root's sizeDelta around its pivot, or a 100 x 100 square centred on the origin without a
// RectTransform. The root is placed with the identity matrix, so its own transform isn't applied
// here.
size_t UiSystem::Impl::LayoutCanvas(UiCanvasState& state, const Vec2& screen) {
  Canvas& canvas = *state.canvas;
  SceneObject& root = canvas.gameObject();
  state.nodes.clear();
  Rect rect;
  float ppu = 1;
  if (canvas.isScreenSpace()) {
    ppu = canvas.ScaleFactorFor(screen);
    rect = {0, 0, screen.x / ppu, screen.y / ppu};
  } else if (auto* rt = root.GetComponent<RectTransform>()) {
    const Vec2 size = glm::max(rt->sizeDelta(), Vec2(0));
    rect = {-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y};
  } else {
    rect = {-50, -50, 100, 100};
  }
  state.pixelsPerUnit = ppu;
  LayoutWalk walk(state.nodes, ppu, infos);
  walk.Place(root, rect, glm::mat3(1.0f), false, Rect{});
  state.laidOut = true;
  return state.nodes.size();
}

}  // namespace engine

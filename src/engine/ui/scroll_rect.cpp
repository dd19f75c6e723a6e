/*
 * Moves a content rect inside a viewport by changing its anchoredPosition, and holds it at its
 * ends as the movement type asks. Pointer drags move it at once and add up in dragMoved_;
 * LateUpdate turns that sum into a velocity during the drag, then coasts or springs back once the
 * drag is over. Corrections at the ends come from Overshoot, which compares both rects in canvas
 * units. Those rects are results of the last layout, so Layout() has to run between a move and the
 * next measurement.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/time.h"
#include "engine/core/world_services.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// The element's rect in canvas units (axis-aligned lists: no rotation).
Rect CanvasRect(const RectTransform& rt) {
  const Rect r = rt.rect();
  const glm::vec3 lo = rt.canvasMatrix() * glm::vec3(r.x, r.y, 1);
  const glm::vec3 hi = rt.canvasMatrix() * glm::vec3(r.x + r.width, r.y + r.height, 1);
  // A negative scale swaps the two corners; sorting them keeps the width and height from going
  // negative.
  const Vec2 a = glm::min(Vec2(lo), Vec2(hi)), b = glm::max(Vec2(lo), Vec2(hi));
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace

void ScrollRect::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("content", contentPath_);
  read.Read("viewport", viewportPath_);
  read.Read("horizontal", horizontal_);
  read.Read("vertical", vertical_);
  read.Read("movementType", movementType_,
            {{"unrestricted", MovementType::Unrestricted},
             {"elastic", MovementType::Elastic},
             {"clamped", MovementType::Clamped}});
  // The lower bound matters: LateUpdate divides by this value.
  read.Read("elasticity", elasticity_, Between(0.01, 1e6));  // seconds to spring back
  read.Read("inertia", inertia_);
  read.Read("decelerationRate", decelerationRate_, Between(0, 1));
}

void ScrollRect::Awake() {
  SceneObject* vp = viewportPath_.empty() ? nullptr : FindRelative(gameObject(), viewportPath_);
  if (vp && !vp->GetComponent<RectTransform>()) {
    // A viewport fills the list unless the template places it.
    auto* rt = vp->AddComponent<RectTransform>();
    // A new RectTransform has a sizeDelta of 100 x 100, which would make the stretched viewport
    // that much larger than the list, hence the reset to 0 below.
    rt->SetAnchors(Vec2(0), Vec2(1));
    rt->SetSizeDelta(Vec2(0));
  }
  if (vp && !vp->GetComponent<RectMask2D>()) vp->AddComponent<RectMask2D>();
  if (!content()) Log::Error("ui: scroll list content \"" + contentPath_ + "\" not found");
}

RectTransform* ScrollRect::content() const {
  SceneObject* o = FindRelative(gameObject(), contentPath_);
  return o ? o->GetComponent<RectTransform>() : nullptr;
}

// Falls back to the list's own object when the path is empty or finds nothing, so the list itself
// can serve as the viewport. Awake adds a mask only to an object found by the path.
RectTransform* ScrollRect::viewport() const {
  SceneObject* o = viewportPath_.empty() ? nullptr : FindRelative(gameObject(), viewportPath_);
  if (!o) o = &gameObject();
  return o->GetComponent<RectTransform>();
}

// The result is the move that brings the content back, sign included, so callers pass it straight
// to MoveContent. With a viewport from 0 to 400 and content from -700 to 300, the top edge is 100
// short and the result is +100. An axis that does not scroll gives 0.
Vec2 ScrollRect::Overshoot() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return Vec2(0);
  UiSystem::Of(gameObject().world()).Layout();
  if (!c->hasLayout() || !v->hasLayout()) return Vec2(0);
  const Rect cr = CanvasRect(*c), vr = CanvasRect(*v);
  Vec2 out{0};
  for (int axis = 0; axis < 2; ++axis) {
    const float cMin = cr.min()[axis], cMax = cr.max()[axis];
    const float vMin = vr.min()[axis], vMax = vr.max()[axis];
    if (cMax - cMin <= vMax - vMin) {
      // Shorter than the viewport: lists rest at the top (vertical) or the left (horizontal).
      out[axis] = axis == 1 ? vMax - cMax : vMin - cMin;
    } else if (cMax < vMax) {
      out[axis] = vMax - cMax;
    } else if (cMin > vMin) {
      out[axis] = vMin - cMin;
    }
  }
  if (!horizontal_) out.x = 0;
  if (!vertical_) out.y = 0;
  return out;
}

Vec2 ScrollRect::normalizedPosition() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return Vec2(0);
  UiSystem::Of(gameObject().world()).Layout();
  const Rect cr = CanvasRect(*c), vr = CanvasRect(*v);
  Vec2 out{0};
  for (int axis = 0; axis < 2; ++axis) {
    // The range is how far the content can travel. Content 1000 high in a viewport of 400 has 600;
    // with its bottom edge 150 below the viewport's, the position is 150 / 600 = 0.25. Content
    // that fits has no range and gives 0.
    const float range = (cr.max()[axis] - cr.min()[axis]) - (vr.max()[axis] - vr.min()[axis]);
    out[axis] = range <= 0 ? 0 : std::clamp((vr.min()[axis] - cr.min()[axis]) / range, 0.f, 1.f);
  }
  return out;
}

void ScrollRect::ScrollIntoView(const RectTransform& target) {
  RectTransform* v = viewport();
  if (!v || !content()) return;
  UiSystem::Of(gameObject().world()).Layout();
  if (!target.hasLayout() || !v->hasLayout()) return;
  const Rect t = CanvasRect(target), vr = CanvasRect(*v);
  Vec2 move{0};
  for (int axis = 0; axis < 2; ++axis) {
    if (t.min()[axis] < vr.min()[axis]) move[axis] = vr.min()[axis] - t.min()[axis];
    // Tested last, so for a target larger than the viewport that sticks out at both ends, the top
    // or right edge is the one brought into view.
    if (t.max()[axis] > vr.max()[axis]) move[axis] = vr.max()[axis] - t.max()[axis];
  }
  if (!horizontal_) move.x = 0;
  if (!vertical_) move.y = 0;
  StopMovement();
  MoveContent(move);
  // The move may have pulled the content past its own end; Overshoot lays out again and gives the
  // way back.
  if (movementType_ != MovementType::Unrestricted) MoveContent(Overshoot());
}

Vec2 ScrollRect::ScreenDeltaToUnits(const Vec2& delta) const {
  RectTransform* c = content();
  const float ppu = c && c->pixelsPerUnit() > 0 ? c->pixelsPerUnit() : 1.0f;
  Vec2 d = delta / ppu;
  if (!horizontal_) d.x = 0;
  if (!vertical_) d.y = 0;
  return d;
}

// The units are added to anchoredPosition unconverted. A zero move returns early, so a list at
// rest leaves its RectTransform untouched.
void ScrollRect::MoveContent(const Vec2& units) {
  RectTransform* c = content();
  if (!c || (units.x == 0 && units.y == 0)) return;
  c->SetAnchoredPosition(c->anchoredPosition() + units);
}

void ScrollRect::OnUiPointerDown(const Vec2&) {
  dragging_ = true;
  velocity_ = Vec2(0);
  dragMoved_ = Vec2(0);
}

void ScrollRect::OnUiPointerDrag(const Vec2&, const Vec2& delta) {
  // A drag can arrive without a press here, when it began on a button inside the list; the drag
  // state is then set up first.
  if (!dragging_) OnUiPointerDown(Vec2(0));
  Vec2 d = ScreenDeltaToUnits(delta);
  // Summed before the halving below, so the release velocity follows the pointer's speed, not the
  // slowed content.
  dragMoved_ += d;
  if (movementType_ == MovementType::Elastic) {
    // Past the ends the list follows the finger at half speed.
    const Vec2 over = Overshoot();
    for (int axis = 0; axis < 2; ++axis) {
      if (over[axis] != 0) d[axis] *= 0.5f;
    }
  }
  MoveContent(d);
  if (movementType_ == MovementType::Clamped) MoveContent(Overshoot());
}

void ScrollRect::OnUiPointerUp(const Vec2&, bool) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  const float dt = ClockOf(gameObject().world()).deltaTime();
  // No time has passed: the division by dt below would fail, and dragMoved_ keeps its sum for the
  // next frame that has a duration.
  if (dt <= 0) return;
  if (dragging_) {
    const Vec2 v = dragMoved_ / dt;
    // Smooths the velocity over several frames: at dt = 1/60 the new speed weighs about 0.17, from
    // dt = 0.1 on it replaces the old one. Holding the pointer still before release lets the
    // velocity fade, so the list does not fly off.
    velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10));
    dragMoved_ = Vec2(0);
    return;
  }
  Vec2 over = Overshoot();
  Vec2 move{0};
  for (int axis = 0; axis < 2; ++axis) {
    if (movementType_ == MovementType::Elastic && over[axis] != 0) {
      // Springs back to the end, done in about `elasticity` seconds.
      const float k = 1 - std::exp(-dt / (elasticity_ * 0.3f));
      // The last half unit is taken in one step, since the decay alone would never quite arrive.
      move[axis] = std::abs(over[axis]) < 0.5f ? over[axis] : over[axis] * k;
      velocity_[axis] = 0;
    } else if (inertia_) {
      // The rate is the share of velocity left after one second: at 0.135, 1000 units per second
      // drop to 135. Below 1 unit per second the list stops.
      velocity_[axis] *= std::pow(decelerationRate_, dt);
      if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
      move[axis] = velocity_[axis] * dt;
    } else {
      velocity_[axis] = 0;
    }
  }
  if (!horizontal_) move.x = 0, velocity_.x = 0;
  if (!vertical_) move.y = 0, velocity_.y = 0;
  MoveContent(move);
  if (movementType_ == MovementType::Clamped) {
    over = Overshoot();
    MoveContent(over);
    for (int axis = 0; axis < 2; ++axis) {
      // Stops the coasting at the end; otherwise the leftover velocity would push against it in
      // later frames.
      if (over[axis] != 0) velocity_[axis] = 0;
    }
  }
}

}  // namespace engine

/*
 * Feeds the panel's gestures into the shared touch model. Enabling subscribes to each recogniser
 * found on the object and keeps the subscription ids; disabling uses those ids to unsubscribe. A
 * press sets the circle's centre, and drag and release positions then pass through StickUpdate,
 * which limits their distance from that centre. Flicks are stored separately and cleared at the
 * end of the frame or when the panel is disabled.
 */
#include "presentation/touch_panel_component.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/input/flick_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/transform_gesture.h"
#include "race/ingame_touch_model.h"
#include "registry/model_manager.h"

namespace {

// A graphic that was not found is skipped; the touch model is updated all the same.
void PlaceAt(engine::SceneObject* graphic, const engine::Vec2& screen) {
  if (graphic) graphic->transform().SetPosition({screen.x, screen.y, 0});
}

}  // namespace

void TouchPanelComponent::Awake() {
  if (engine::SceneObject* circle = gameObject().Find("Circle")) circle_ = circle->handle();
  if (engine::SceneObject* stick = gameObject().Find("Stick")) stick_ = stick->handle();
  // The stick stays invisible: only its position follows the finger.
  HideGraphics();
}

// The recognisers are looked up on each change rather than kept, so a removed one leaves
// nothing dangling.
void TouchPanelComponent::OnEnable() {
  engine::SceneObject& panel = gameObject();
  if (auto* g = panel.GetComponent<engine::PressGesture>()) {
    subscriptions_.pressed = g->Pressed.Subscribe([this](const engine::Vec2& p) { OnPressed(p); });
  }
  if (auto* g = panel.GetComponent<engine::ReleaseGesture>()) {
    subscriptions_.released =
        g->Released.Subscribe([this](const engine::Vec2& r) { OnReleased(r); });
  }
  if (auto* g = panel.GetComponent<engine::TransformGesture>()) {
    // The start, move and end of a drag share one handler, since each delivers a screen position
    // for the stick.
    auto follow = [this](const engine::Vec2& s) { StickUpdate(s); };
    subscriptions_.started = g->TransformStarted.Subscribe(follow);
    subscriptions_.changed = g->Transformed.Subscribe(follow);
    subscriptions_.completed = g->TransformCompleted.Subscribe(follow);
  }
  if (auto* g = panel.GetComponent<engine::FlickGesture>()) {
    subscriptions_.flicked = g->Flicked.Subscribe(
        [this](const engine::Vec2&, const engine::Vec2& vector) { OnFlicked(vector); });
  }
}

void TouchPanelComponent::OnDisable() {
  engine::SceneObject& panel = gameObject();
  if (auto* g = panel.GetComponent<engine::PressGesture>()) {
    g->Pressed.Unsubscribe(subscriptions_.pressed);
  }
  if (auto* g = panel.GetComponent<engine::ReleaseGesture>()) {
    g->Released.Unsubscribe(subscriptions_.released);
  }
  if (auto* g = panel.GetComponent<engine::TransformGesture>()) {
    g->TransformStarted.Unsubscribe(subscriptions_.started);
    g->Transformed.Unsubscribe(subscriptions_.changed);
    g->TransformCompleted.Unsubscribe(subscriptions_.completed);
  }
  if (auto* g = panel.GetComponent<engine::FlickGesture>()) {
    g->Flicked.Unsubscribe(subscriptions_.flicked);
  }
  // The ids are spent once unsubscribed; the next OnEnable stores new ones.
  subscriptions_ = {};
  // While hidden there is no LateUpdate to clear a flick of this frame; it must not wait for
  // the next race.
  ClearFlick();
}

void TouchPanelComponent::LateUpdate() {
  ClearFlick();
}

void TouchPanelComponent::StickUpdate(engine::Vec2 s) {
  IngameTouchModel& touch = ModelManager::IngameTouchModel();
  const engine::Vec2 offset = s - touch.CircleCenterPos;
  // The first test keeps a near-zero offset, such as that of a fresh press, away from Normalize.
  // The second pulls a far finger back to the rim: with centre (100, 100) and a radius of 50, a
  // finger at (180, 160) has the offset (80, 60) of length 100, so the stick goes to (140, 130).
  if (glm::length(offset) >= engine::kVectorEpsilon &&
      glm::length(offset) > touch.StickDistanceMax) {
    s = touch.CircleCenterPos + engine::Normalize(offset) * touch.StickDistanceMax;
  }
  PlaceAt(Child(stick_), s);
  touch.StickPos = s;
}

void TouchPanelComponent::OnPressed(const engine::Vec2& p) {
  IngameTouchModel& touch = ModelManager::IngameTouchModel();
  HideGraphics();
  // The centre must be stored before StickUpdate, which measures from it; otherwise the new press
  // would be limited around the previous centre. In this order the stick starts with no offset,
  // and IsTouch is raised once both positions are set.
  touch.CircleCenterPos = p;
  PlaceAt(Child(circle_), p);
  StickUpdate(p);
  touch.IsTouch = true;
}

void TouchPanelComponent::OnReleased(const engine::Vec2& r) {
  HideGraphics();
  // The stick keeps the release offset: a charge released now slides that way.
  StickUpdate(r);
  ModelManager::IngameTouchModel().IsTouch = false;
}

void TouchPanelComponent::OnFlicked(const engine::Vec2& vector) {
  IngameTouchModel& touch = ModelManager::IngameTouchModel();
  touch.IsFlick = true;
  touch.FlickVector = vector;
}

void TouchPanelComponent::HideGraphics() {
  if (engine::SceneObject* circle = Child(circle_)) circle->SetActive(false);
  if (engine::SceneObject* stick = Child(stick_)) stick->SetActive(false);
}

void TouchPanelComponent::ClearFlick() {
  if (!ModelManager::initialized()) return;  // a world torn down after the registry
  IngameTouchModel& touch = ModelManager::IngameTouchModel();
  // FlickVector keeps its last value, so IsFlick is what tells whether a flick belongs to this
  // frame.
  touch.IsFlick = false;
  touch.FlickDir = FlickDirection::None;
}

engine::SceneObject* TouchPanelComponent::Child(engine::ObjectHandle handle) const {
  // Resolved at each use instead of keeping a pointer, so callers must expect null.
  return engine::Resolve(gameObject().world(), handle);
}

/*
 * Works out where a tap would really reach a widget, using the UI's own layout and hit test as
 * well as the widget's state. The path versions find the object first and share its check;
 * PressableChildren runs that check over direct children only. Results hold for the tree as it
 * stands at the call.
 */
#include "app/autoplay_widgets.h"

#include "engine/core/scene_object.h"
#include "engine/core/world_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace autoplay {
namespace {

// Takes null, so the result of a failed Find can be passed straight in.
bool Alive(const engine::SceneObject* object) {
  return object && object->activeInHierarchy() && !object->isDestroying();
}

// The element that owns a press landing on `hit`: the nearest object up the chain with a
// pointer handler, as the UI's event system decides it.
const engine::SceneObject* PressOwner(const engine::SceneObject* hit) {
  for (const engine::SceneObject* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      // A disabled handler does not count; the search goes on to the parent.
      if (c->enabled() && dynamic_cast<const engine::UiPointerHandler*>(c.get())) return o;
    }
  }
  return hit;
}

bool OnScreenCanvas(const engine::SceneObject& widget) {
  for (const engine::SceneObject* o = &widget; o; o = o->parent()) {
    // The nearest canvas decides, the widget's own included; canvases further up are not asked.
    if (const auto* canvas = o->GetComponent<engine::Canvas>()) return canvas->isScreenSpace();
  }
  return false;
}

}  // namespace

std::optional<engine::Vec2> PressPoint(engine::SceneObject& widget) {
  if (!Alive(&widget)) return std::nullopt;
  const auto* selectable = widget.GetComponent<engine::Selectable>();
  if (!selectable || !selectable->AcceptsPress()) return std::nullopt;
  const auto* rect = widget.GetComponent<engine::RectTransform>();
  if (!rect || !rect->hasLayout() || !OnScreenCanvas(widget)) return std::nullopt;
  const engine::Vec2 centre = rect->ScreenRect().center();
  engine::UiSystem* ui = engine::UiSystem::Find(widget.world());
  // A hit on a label inside a button is owned by the button, so it counts. If another handler
  // covers the centre, the widget has no press point, even with its edges free.
  if (!ui || PressOwner(ui->HitTest(centre)) != &widget) return std::nullopt;
  return centre;
}

std::optional<engine::Vec2> PressPoint(engine::World& world, const std::string& path) {
  engine::SceneObject* widget = engine::Find(world, path);
  if (!widget) return std::nullopt;
  return PressPoint(*widget);
}

bool Shown(engine::World& world, const std::string& path) {
  return Alive(engine::Find(world, path));
}

std::vector<std::string> PressableChildren(engine::World& world, const std::string& path) {
  std::vector<std::string> paths;
  engine::SceneObject* parent = engine::Find(world, path);
  if (!Alive(parent)) return paths;
  for (const auto& child : parent->children()) {
    // Siblings of the same name yield the same path, so a later look-up cannot tell them apart.
    if (PressPoint(*child)) paths.push_back(path + "/" + child->name());
  }
  return paths;
}

}  // namespace autoplay

/*
 * Keeps the pressed and interactable state of a widget and shows it as a tint on the target
 * graphic. Methods that change the state set the flags first and then call ApplyLook, which picks
 * the colour from them. Configure only stores the settings; Start applies them to the graphic.
 */
#include "engine/ui/selectable.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::Configure(const nlohmann::json& s) {
  ui_json::Read(s, "interactable", interactable_);
  ui_json::Read(s, "targetGraphic", targetPath_);
  if (auto it = s.find("colors"); it != s.end() && it->is_object()) {
    ui_json::Read(*it, "normal", normal_);
    ui_json::Read(*it, "pressed", pressedColor_);
    ui_json::Read(*it, "disabled", disabled_);
  }
  ui_json::Read(s, "pressedScale", pressedScale_);
}

void Selectable::Start() {
  ApplyLook();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyLook();
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Dropped so that enabling the widget again during the press does not show the pressed look.
  if (!on) pressed_ = false;
  ApplyLook();
}

Graphic* Selectable::targetGraphic() const {
  if (targetPath_.empty()) return gameObject().GetComponent<Graphic>();
  SceneObject* target = FindRelative(gameObject(), targetPath_);
  return target ? target->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnUiPointerDown(const Vec2&) {
  pressed_ = true;
  ApplyLook();
}

void Selectable::OnUiPointerUp(const Vec2&, bool) {
  pressed_ = false;
  ApplyLook();
}

void Selectable::OnUiPointerCancel() {
  pressed_ = false;
  ApplyLook();
}

void Selectable::ApplyLook() {
  Graphic* g = targetGraphic();
  if (!g) return;
  // Tested first, because OnUiPointerDown sets pressed_ without asking whether the widget is
  // interactable.
  if (!interactable_) {
    g->SetTint(disabled_);
  } else if (pressed_) {
    g->SetTint(pressedColor_);
  } else {
    g->SetTint(normal_);
  }
}

}  // namespace engine

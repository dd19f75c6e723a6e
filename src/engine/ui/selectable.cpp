/*
 * Keeps the pressed and interactable flags of a widget and tints its target graphic to match. Each
 * change of a flag is followed by ApplyLook, which picks the colour from both; the pressed scale
 * is not applied here but read through visualScale().
 */
#include "engine/ui/selectable.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_settings.h"

namespace engine {

void Selectable::Configure(const nlohmann::json& settings) {
  const SettingsReader read(settings);
  read.Read("interactable", interactable_);
  read.Read("targetGraphic", targetPath_);
  const SettingsReader colors = read.Object("colors");
  colors.Read("normal", normal_);
  colors.Read("pressed", pressedColor_);
  colors.Read("disabled", disabled_);
  read.Read("pressedScale", pressedScale_, ui_settings::kLayout);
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
  // A press under way is dropped, or the widget would look pressed when it is made interactable
  // again.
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

// Disabled is tested before pressed because OnUiPointerDown sets pressed_ without looking at
// interactable_. The graphic is looked up at each call, and without one nothing is tinted.
void Selectable::ApplyLook() {
  Graphic* g = targetGraphic();
  if (!g) return;
  if (!interactable_) {
    g->SetTint(disabled_);
  } else if (pressed_) {
    g->SetTint(pressedColor_);
  } else {
    g->SetTint(normal_);
  }
}

}  // namespace engine

/*
 * Runs a button's template listeners: Configure reads them, Awake binds them to onClick, and a
 * click fires them while the button is interactable, enabled and active.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/world_services.h"

namespace engine {

Button::Button() = default;
Button::~Button() = default;

void Button::Configure(const nlohmann::json& settings) {
  Selectable::Configure(settings);
  templateListeners_ = ReadTemplateListeners(SettingsReader(settings), "onClick", true);
}

void Button::Awake() {
  World* world = &gameObject().world();
  const ObjectHandle handle = gameObject().handle();
  for (const TemplateListener& listener : templateListeners_) {
    onClick_.AddPersistentListener([world, handle, listener] {
      // Both objects are looked up at each click instead of being held as pointers, so a listener
      // whose object or target is gone does nothing.
      SceneObject* me = Resolve(*world, handle);
      SceneObject* target = me ? listener.Target(*me) : nullptr;
      if (target) target->SetActive(listener.toggles ? !target->activeSelf() : listener.value);
    });
  }
  templateListeners_.clear();
}

void Button::OnPointerClick() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick_.Invoke();
}

}  // namespace engine

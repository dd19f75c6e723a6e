#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/world_services.h"

namespace engine {

void AddTemplateListeners(const nlohmann::json& entries, Component& self, UiEvent<>& event) {
  if (!entries.is_array()) {
    Log::Error("ui: \"onClick\" must be a list of listeners");
    return;
  }
  for (const auto& entry : entries) {
    if (!entry.is_object()) continue;
    const SettingsReader read(entry, "listener.");
    bool toggles = false, value = true;
    std::string target;
    if (!read.Find("action")) {
      Log::Error("ui: a listener without an \"action\"");
      continue;
    }
    if (!read.Read("action", toggles, {{"SetActive", false}, {"ToggleActive", true}})) continue;
    read.Read("target", target);
    read.Read("value", value);
    // Resolved at each click: the target may be built after the button.
    SceneObject* owner = &self.gameObject();
    const ObjectHandle handle = owner->handle();
    World* world = &owner->world();
    event.AddPersistentListener([world, handle, toggles, target, value] {
      SceneObject* me = Resolve(*world, handle);
      SceneObject* t = me ? FindRelative(*me, target) : nullptr;
      if (!t) {
        Log::Error("ui: listener target \"" + target + "\" not found");
        return;
      }
      t->SetActive(toggles ? !t->activeSelf() : value);
    });
  }
}

Button::Button() = default;
Button::~Button() = default;

void Button::Configure(const nlohmann::json& s) {
  Selectable::Configure(s);
  if (auto it = s.find("onClick"); it != s.end())
    templateListeners_ = std::make_unique<nlohmann::json>(*it);
}

void Button::Awake() {
  if (templateListeners_ && !templateListeners_->is_null())
    AddTemplateListeners(*templateListeners_, *this, onClick_);
  templateListeners_.reset();
}

void Button::OnPointerClick() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick_.Invoke();
}

}  // namespace engine

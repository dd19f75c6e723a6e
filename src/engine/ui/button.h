#pragma once
// A button: a click (press and release on it) sends onClick. Listeners come from the template
// and from code; screens replace their own with onClick().ReplaceListeners(action), which keeps
// the template's.
//
//   {"type": "Button", "interactable": true,
//    "onClick": [{"action": "SetActive", "target": "../Panel", "value": false}]}
//
// Template listeners (template_listeners.h): "SetActive" (with "value"), "ToggleActive".
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/template_listeners.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  Button();
  ~Button() override;
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  UiEvent<>& onClick() { return onClick_; }
  // A click: sends onClick when interactable.
  void OnPointerClick() override;

 private:
  // The template's listeners, from Configure to Awake.
  std::vector<TemplateListener> templateListeners_;
  UiEvent<> onClick_;
};

}  // namespace engine

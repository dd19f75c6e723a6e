#pragma once
// A button: a click (press and release on it) sends onClick. Listeners come from the template
// and from code; screens replace their own with onClick().ReplaceListeners(action), which keeps
// the template's.
//
//   {"type": "Button", "interactable": true,
//    "onClick": [{"action": "SetActive", "target": "../Panel", "value": false}]}
//
// Template listeners: "SetActive" (with "value"), "ToggleActive"; "target" is a path relative to
// the button's object ("" itself, "../" its parent).
#include <memory>

#include "engine/ui/selectable.h"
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
  // The template's listeners, from Configure to Awake (a pointer, so the header needs no JSON).
  std::unique_ptr<nlohmann::json> templateListeners_;
  UiEvent<> onClick_;
};

// Adds the template listeners of `entries` ("onClick" style) to `event`, acting on objects
// relative to `self`.
void AddTemplateListeners(const nlohmann::json& entries, Component& self, UiEvent<>& event);

}  // namespace engine

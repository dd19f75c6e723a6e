#pragma once
// An on/off switch. A click flips it, and onValueChanged sends the new value. In a group (the
// ToggleGroup on the nearest ancestor, or the object named by "group"), turning one on turns the
// one that was on off first: its off notification comes before the new one's on notification.
// A click on the toggle that is on does nothing unless the group allows switching off.
//
//   {"type": "Toggle", "isOn": true, "graphic": "Checkmark", "offGraphic": "Off",
//    "group": "../Tabs", "onValueChanged": [{"action": "SetActive", "target": "../List"}]}
//   {"type": "ToggleGroup", "allowSwitchOff": false}
//
// "graphic" (shown when on) and "offGraphic" (shown when off) are child paths; a template
// "SetActive" listener without "value" passes the toggle's new value.
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/template_listeners.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Toggle();
  ~Toggle() override;
  void Configure(const nlohmann::json& settings) override;
  void Awake() override;
  void OnDestroy() override;

  bool isOn() const { return isOn_; }
  // Sends onValueChanged when the value changes (and keeps the group's rule).
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_; }
  void SetGroup(ToggleGroup* group);
  UiEvent<bool>& onValueChanged() { return onValueChanged_; }

  void OnPointerClick() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphics();

  bool isOn_ = false;
  std::string graphicPath_;
  std::string offGraphicPath_;
  std::string groupPath_;
  // The template's listeners, from Configure to Awake.
  std::vector<TemplateListener> templateListeners_;
  ToggleGroup* group_ = nullptr;
  UiEvent<bool> onValueChanged_;
};

class ToggleGroup : public Component {
 public:
  void Configure(const nlohmann::json& settings) override;
  void OnDestroy() override;
  bool allowSwitchOff() const { return allowSwitchOff_; }
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // `toggle` is turning on: the others go off (notified).
  void NotifyToggleOn(Toggle* toggle);

  bool allowSwitchOff_ = false;
  std::vector<Toggle*> toggles_;
};

}  // namespace engine

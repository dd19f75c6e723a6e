/*
 * Keeps an on/off value and the graphics that show it, and lets the toggles of a group exclude one
 * another. Configure only stores paths and listeners; Awake looks up the group and wires the
 * listeners. A Toggle and its ToggleGroup hold plain pointers to each other, which both OnDestroy
 * methods cut. Clicks and setters end in Set, which has the group turn the others off before the
 * new value is stored and sent.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/world_services.h"
#include "engine/ui/graphic.h"

namespace engine {

Toggle::Toggle() = default;
Toggle::~Toggle() = default;

void Toggle::Configure(const nlohmann::json& settings) {
  Selectable::Configure(settings);
  const SettingsReader read(settings);
  read.Read("isOn", isOn_);
  read.Read("graphic", graphicPath_);
  read.Read("offGraphic", offGraphicPath_);
  read.Read("group", groupPath_);
  templateListeners_ = ReadTemplateListeners(read, "onValueChanged", false);
}

void Toggle::Awake() {
  ToggleGroup* group = nullptr;
  if (!groupPath_.empty()) {
    SceneObject* at = FindRelative(gameObject(), groupPath_);
    group = at ? at->GetComponent<ToggleGroup>() : nullptr;
    if (!group) Log::Error("ui: toggle group \"" + groupPath_ + "\" not found");
  } else {
    for (SceneObject* p = gameObject().parent(); p && !group; p = p->parent()) {
      group = p->GetComponent<ToggleGroup>();
    }
  }
  if (group) SetGroup(group);
  const ObjectHandle handle = gameObject().handle();
  World* world = &gameObject().world();
  for (const TemplateListener& listener : templateListeners_) {
    // Captures the handle instead of this and resolves it on each send, so the listener does
    // nothing once the toggle or the target can't be found.
    onValueChanged_.AddPersistentListener([world, handle, listener](bool on) {
      SceneObject* me = Resolve(*world, handle);
      SceneObject* target = me ? listener.Target(*me) : nullptr;
      if (target) target->SetActive(listener.valueGiven ? listener.value : on);
    });
  }
  templateListeners_.clear();
  ShowGraphics();
}

void Toggle::OnDestroy() {
  if (group_) group_->Unregister(this);
  group_ = nullptr;
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_ == group) return;
  if (group_) group_->Unregister(this);
  group_ = group;
  if (group_) group_->Register(this);
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // SetIsOnWithoutNotify(false) skips this check, so it can leave a group with none on.
  if (!on && group_ && !group_->allowSwitchOff() && notify) {
    // The last toggle on in a group stays on.
    bool otherOn = false;
    for (Toggle* t : group_->toggles()) otherOn |= t != this && t->isOn_;
    if (!otherOn) return;
  }
  // Runs while isOn_ is still false, so listeners told that another toggle went off see this one
  // as off too.
  if (on && group_) group_->NotifyToggleOn(this);
  isOn_ = on;
  ShowGraphics();
  if (notify) onValueChanged_.Invoke(on);
}

void Toggle::ShowGraphics() {
  auto show = [this](const std::string& path, bool visible) {
    if (path.empty()) return;
    if (SceneObject* o = FindRelative(gameObject(), path)) o->SetActive(visible);
  };
  show(graphicPath_, isOn_);
  show(offGraphicPath_, !isOn_);
}

// Stricter than Set: with two toggles of a group on, SetIsOn(false) can turn one off, but a click
// on either does nothing unless switching off is allowed.
void Toggle::OnPointerClick() {
  if (!interactable() || !isActiveAndEnabled()) return;
  if (isOn_ && group_ && !group_->allowSwitchOff()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Configure(const nlohmann::json& settings) {
  SettingsReader(settings).Read("allowSwitchOff", allowSwitchOff_);
}

void ToggleGroup::OnDestroy() {
  // Clears the pointers directly; SetGroup would call Unregister and shrink toggles_ during the
  // loop.
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) {
    toggles_.push_back(toggle);
  }
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase(toggles_, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  // Loops over a copy because a listener may change the group's membership. isOn_ is written
  // directly below, since Set would refuse to turn off the only toggle that is on.
  const auto toggles = toggles_;
  for (Toggle* t : toggles) {
    if (t == toggle || !t->isOn_) continue;
    t->isOn_ = false;
    t->ShowGraphics();
    t->onValueChanged_.Invoke(false);
  }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_) {
    if (t->isOn()) out.push_back(t);
  }
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

}  // namespace engine

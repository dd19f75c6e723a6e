/*
 * Holds a line of text which is cleaned and cut to the limit before it is stored, whether it comes
 * from settings, code or typing. Type and Backspace build a whole new string and hand it to
 * SetText, the one place that sends change events. Focus is kept both here and in the UI system,
 * and Refresh shows the text with any pending composition in the child objects.
 */
#include "engine/ui/input_field.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

// Valid UTF-8 without control characters (a one-line field has no line breaks or tabs).
std::string Clean(const std::string& raw) {
  const std::string repaired = utf8::Repair(raw);
  std::string out;
  out.reserve(repaired.size());
  for (char c : repaired) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes of multi-byte UTF-8 characters are 0x80 or higher, so dropping single bytes here
    // cannot split one. Without the unsigned cast they could be negative and be dropped as well.
    if (b < 0x20 || b == 0x7F) continue;
    out += c;
  }
  return out;
}

}  // namespace

void InputField::Configure(const nlohmann::json& settings) {
  Selectable::Configure(settings);
  const SettingsReader read(settings);
  std::string text;
  read.Read("text", text);
  read.Read("characterLimit", characterLimit_, AtLeast(0));  // 0: no limit
  read.Read("textComponent", textPath_);
  read.Read("placeholder", placeholderPath_);
  text_ = Clean(text);
  if (characterLimit_ > 0) text_ = utf8::Truncate(text_, characterLimit_);
}

void InputField::Start() {
  Selectable::Start();
  Refresh();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (focused_) DeactivateInputField();
}

void InputField::SetText(const std::string& text) {
  std::string clean = Clean(text);
  if (characterLimit_ > 0) clean = utf8::Truncate(clean, characterLimit_);
  if (clean == text_) {
    // Still needed when nothing changed: Type has just cleared the composition, which would
    // otherwise stay on screen when the field is full.
    Refresh();
    return;
  }
  text_ = std::move(clean);
  Refresh();
  onValueChanged_.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !interactable()) return;
  focused_ = true;
  UiSystem::Of(gameObject().world()).Focus(this);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared first, so a nested call from the steps below returns at once and onEndEdit is sent
  // once.
  focused_ = false;
  composition_.clear();
  UiSystem& ui = UiSystem::Of(gameObject().world());
  // Focus may already belong to another field, which must keep it.
  if (ui.focusedField() == this) ui.Focus(nullptr);
  Refresh();
  // A copy, since a listener may call SetText while the event is still passing the reference on.
  const std::string text = text_;
  onEndEdit_.Invoke(text);
}

void InputField::Type(const std::string& utf8Text) {
  if (!focused_) return;
  composition_.clear();
  SetText(text_ + Clean(utf8Text));
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  SetText(utf8::DropLast(text_));
}

void InputField::SetComposition(const std::string& utf8Text) {
  if (!focused_) return;
  composition_ = Clean(utf8Text);
  Refresh();
}

void InputField::OnPointerClick() {
  if (!interactable() || !isActiveAndEnabled()) return;
  ActivateInputField();
}

Text* InputField::FindText(const std::string& path) const {
  if (path.empty()) return nullptr;
  SceneObject* o = FindRelative(gameObject(), path);
  return o ? o->GetComponent<Text>() : nullptr;
}

void InputField::Refresh() {
  if (Text* t = FindText(textPath_)) t->SetText(text_ + composition_);
  if (SceneObject* p =
          placeholderPath_.empty() ? nullptr : FindRelative(gameObject(), placeholderPath_)) {
    p->SetActive(text_.empty() && composition_.empty());
  }
}

}  // namespace engine

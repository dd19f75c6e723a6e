#pragma once
// A one-line text entry. A click focuses it (the host then turns on SDL text input, with the
// IME's composition shown in place); typed text is appended, Backspace removes the last
// character, Return or a press elsewhere ends the edit and sends onEndEdit with the text (also
// when it did not change). Text is always valid UTF-8 (invalid bytes become U+FFFD, control
// characters are dropped) and never longer than characterLimit characters (0: no limit); a
// longer text is cut at a character boundary.
//
//   {"type": "InputField", "text": "", "characterLimit": 10, "textComponent": "Text",
//    "placeholder": "Placeholder"}
//
// textComponent and placeholder are child paths of a Text each; the placeholder shows while the
// text is empty and no composition is under way.
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;

class InputField : public Selectable {
 public:
  InputField() { SetDefaultPressedScale(1); }
  void Configure(const nlohmann::json& settings) override;
  void Start() override;
  void OnDisable() override;

  const std::string& text() const { return text_; }
  // Repaired and cut to the limit; sends onValueChanged when it changes, never onEndEdit.
  void SetText(const std::string& text);
  int characterLimit() const { return characterLimit_; }
  UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit (sends onEndEdit) when focused.
  void DeactivateInputField();
  // Typing, from the UI system while focused.
  void Type(const std::string& utf8);
  void Backspace();
  // The IME's text under composition ("" when none); shown, not yet part of the text.
  void SetComposition(const std::string& utf8);
  const std::string& composition() const { return composition_; }

  void OnPointerClick() override;

 private:
  void Refresh();
  Text* FindText(const std::string& path) const;

  std::string text_;
  std::string composition_;
  int characterLimit_ = 0;
  std::string textPath_ = "Text";
  std::string placeholderPath_ = "Placeholder";
  bool focused_ = false;
  UiEvent<const std::string&> onValueChanged_;
  UiEvent<const std::string&> onEndEdit_;
};

}  // namespace engine

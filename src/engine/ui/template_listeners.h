#pragma once
// The listeners a template gives a button's "onClick" or a toggle's "onValueChanged": each shows,
// hides or flips the object at "target", a path from the widget's own object ("" itself, "../"
// its parent), found at each call (it may be built after the widget).
//
//   "onClick": [{"action": "SetActive", "target": "../Panel", "value": false}]
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class SettingsReader;

struct TemplateListener {
  bool toggles = false;  // "ToggleActive" flips the target; "SetActive" sets it
  std::string target;
  bool value = true;
  bool valueGiven = false;  // a toggle's "SetActive" without a value passes the toggle's own

  // The object it acts on, from the widget's object; null, with one line, when there is none.
  SceneObject* Target(SceneObject& widget) const;
};

// The list under `key`, read while the template is built (its lines name the template); one
// malformed listener is one line and leaves the widget without the template's listeners.
// `toggling`: whether "ToggleActive" is one of the actions.
std::vector<TemplateListener> ReadTemplateListeners(const SettingsReader& read, const char* key,
                                                    bool toggling);

}  // namespace engine

/*
 * Reads a template's list of listeners from JSON into TemplateListener records, and finds their
 * target objects when they are used. The parser only checks and stores; a target path that leads
 * nowhere shows up later, in Target().
 */
#include "engine/ui/template_listeners.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/settings_reader.h"
#include "engine/ui/ui_types.h"

namespace engine {
namespace {

bool ParseListener(const nlohmann::json& entry, TemplateListener& out, bool toggling) {
  const auto action = entry.find("action");
  // find() gives end() for JSON that is not an object, so calling it before this check does no
  // harm.
  if (!entry.is_object() || action == entry.end()) return false;
  out.toggles = toggling && *action == "ToggleActive";
  // Where toggling is not allowed, "ToggleActive" leaves toggles false and is refused here like an
  // unknown action.
  if (!out.toggles && *action != "SetActive") return false;
  const auto target = entry.find("target");
  // A missing target is fine and leaves the path empty; one that does not parse fails the entry.
  if (target != entry.end() && !SettingsReader::Parse(*target, out.target)) return false;
  const auto value = entry.find("value");
  out.valueGiven = value != entry.end();
  return !out.valueGiven || SettingsReader::Parse(*value, out.value);
}

}  // namespace

SceneObject* TemplateListener::Target(SceneObject& widget) const {
  SceneObject* found = FindRelative(widget, target);
  if (!found) Log::Error("ui: listener target \"" + target + "\" not found");
  return found;
}

std::vector<TemplateListener> ReadTemplateListeners(const SettingsReader& read, const char* key,
                                                    bool toggling) {
  const auto parse = [toggling](const nlohmann::json& list, std::vector<TemplateListener>& out) {
    if (!list.is_array()) return false;
    out.assign(list.size(), {});
    for (size_t i = 0; i < list.size(); ++i) {
      // One bad entry fails the whole list, rather than leaving a widget with some of its
      // listeners.
      if (!ParseListener(list[i], out[i], toggling)) return false;
    }
    return true;
  };
  std::vector<TemplateListener> listeners;
  read.Read(key, listeners, parse,
            toggling ? R"(a list of {"action": "SetActive" or "ToggleActive", "target", "value"})"
                     : R"(a list of {"action": "SetActive", "target", "value"})");
  return listeners;
}

}  // namespace engine

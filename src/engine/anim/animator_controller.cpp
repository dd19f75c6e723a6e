/*
 * Turns the JSON text of an animator controller into a filled-in AnimatorController, replacing the
 * names of parameters and states by indices. FromBytes parses the text and hands the root to the
 * parser, which reads parameters before layers and, within a layer, states before transitions,
 * because each later step looks names up in what the earlier ones stored. A parsing step returns
 * an empty string for success or an error text, and its caller puts the place in front, giving for
 * example: layers[0]: transitions[2]: to: no state "Run". FromBytes logs that text and drops the
 * half-filled controller.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

// Builds a controller from its JSON; every failure is an error text for the one log line.
class AnimatorControllerParser {
 public:
  AnimatorControllerParser(AnimatorController& c, World* world) : c_(c), world_(world) {}

  // Parameters may be missing, but if present they must be read first, since speed parameters and
  // conditions are resolved against them. When "layers" is present, states written at the top
  // level are not looked at.
  std::string Parse(const json& root) {
    if (!root.is_object()) return "expected an object";
    if (auto it = root.find("parameters"); it != root.end()) {
      if (std::string e = ParseParameters(*it); !e.empty()) return "parameters: " + e;
    }
    if (auto it = root.find("layers"); it != root.end()) {
      if (!it->is_array() || it->empty()) return "layers: expected a list of layers";
      for (size_t i = 0; i < it->size(); ++i) {
        if (std::string e = ParseLayer((*it)[i]); !e.empty()) {
          return "layers[" + std::to_string(i) + "]: " + e;
        }
      }
      return "";
    }
    return ParseLayer(root);  // one layer written at the top level
  }

 private:
  // Triggers, integers, floats and bools share one set of names, so a float may not reuse a
  // trigger's name. The index is taken before the push and so equals the new element's position:
  // the third parameter gets 2.
  std::string AddParameter(const std::string& name, AnimatorParameterType type, float value) {
    if (c_.parameterIndex_.count(name)) return "\"" + name + "\" declared twice";
    c_.parameterIndex_[name] = static_cast<int>(c_.parameters.size());
    c_.parameters.push_back({name, type, value});
    return "";
  }

  std::string ParseParameters(const json& p) {
    if (!p.is_object()) return "expected an object";
    if (auto it = p.find("triggers"); it != p.end()) {
      if (!it->is_array()) return "triggers: expected a list of names";
      for (const json& name : *it) {
        if (!name.is_string()) return "triggers: expected a list of names";
        if (auto e = AddParameter(name, AnimatorParameterType::Trigger, 0); !e.empty()) return e;
      }
    }
    // Indices follow this order after the triggers, not the order in the file. Within a kind, the
    // JSON library iterates an object by sorted key: trigger "Jump" with floats "b" and "a" gives
    // Jump 0, a 1, b 2.
    const std::pair<const char*, AnimatorParameterType> kinds[] = {
        {"integers", AnimatorParameterType::Int},
        {"floats", AnimatorParameterType::Float},
        {"bools", AnimatorParameterType::Bool},
    };
    for (const auto& [key, type] : kinds) {
      auto it = p.find(key);
      if (it == p.end()) continue;
      if (!it->is_object()) return std::string(key) + ": expected {name: default}";
      for (const auto& [name, value] : it->items()) {
        float v;
        // Defaults are matched strictly: a bool does not accept 0 or 1 and an integer does not
        // accept 1.0, while a float accepts a whole number such as 1.
        if (type == AnimatorParameterType::Bool && value.is_boolean()) {
          v = value.get<bool>() ? 1.0f : 0.0f;
        } else if (type == AnimatorParameterType::Int && value.is_number_integer()) {
          v = static_cast<float>(value.get<int>());
        } else if (type == AnimatorParameterType::Float && value.is_number()) {
          v = value.get<float>();
        } else {
          return std::string(key) + "." + name + ": wrong type of default";
        }
        if (auto e = AddParameter(name, type, v); !e.empty()) return e;
      }
    }
    return "";
  }

  std::string ParseState(const json& s, AnimatorState& out) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
      return "expected an object with a \"name\"";
    }
    out.name = s["name"].get<std::string>();
    const std::string where = "state \"" + out.name + "\": ";
    if (auto it = s.find("speed"); it != s.end()) {
      if (!it->is_number()) return where + "speed: expected a number";
      out.speed = it->get<float>();
    }
    if (auto it = s.find("speedParameter"); it != s.end()) {
      // A value that is not a string becomes -1, the same as an unknown name, and the test for a
      // negative index must come first because the type check indexes the parameter list with it.
      out.speedParameter = it->is_string() ? c_.FindParameter(it->get<std::string>()) : -1;
      if (out.speedParameter < 0 ||
          c_.parameters[out.speedParameter].type != AnimatorParameterType::Float) {
        return where + "speedParameter: expected a float parameter";
      }
    }
    if (auto it = s.find("clip"); it != s.end()) {
      if (!it->is_string()) return where + "clip: expected a resource path";
      out.clipPath = it->get<std::string>();
      // A failure is logged with the clip's path.
      if (world_) out.clip = LoadAnimationClip(*world_, out.clipPath);
      // Without a loaded clip the state does not loop, unless "loop" below says so.
      out.loop = out.clip && out.clip->loop;
    }
    // Read after the clip so that an explicit value overrides the clip's own loop flag, in either
    // direction.
    if (auto it = s.find("loop"); it != s.end()) {
      if (!it->is_boolean()) return where + "loop: expected true or false";
      out.loop = it->get<bool>();
    }
    return "";
  }

  // The first key found in the order of `kinds` decides, so a condition holding both "trigger" and
  // "bool" is read as a trigger. The parameter must have been declared with the same kind as the
  // key.
  std::string ParseCondition(const json& c, AnimatorCondition& out) {
    if (!c.is_object()) return "expected an object";
    const std::pair<const char*, AnimatorParameterType> kinds[] = {
        {"trigger", AnimatorParameterType::Trigger},
        {"bool", AnimatorParameterType::Bool},
        {"int", AnimatorParameterType::Int},
        {"float", AnimatorParameterType::Float},
    };
    for (const auto& [key, type] : kinds) {
      auto it = c.find(key);
      if (it == c.end()) continue;
      const std::string name = it->is_string() ? it->get<std::string>() : "";
      out.parameter = c_.FindParameter(name);
      if (out.parameter < 0 || c_.parameters[out.parameter].type != type) {
        return std::string("no ") + key + " parameter \"" + name + "\"";
      }
      // A trigger keeps the default op, If; "op" and "value" are not read for it.
      if (type == AnimatorParameterType::Trigger) return "";
      auto value = c.find("value");
      if (type == AnimatorParameterType::Bool) {
        if (value != c.end() && !value->is_boolean()) return "value: expected true or false";
        // A missing value means true: {"bool": "Grounded"} compares with 1, and adding "value":
        // false compares with 0.
        out.value = value == c.end() || value->get<bool>() ? 1.0f : 0.0f;
        out.op = ConditionOp::Equals;
        return "";
      }
      if (value == c.end() || !value->is_number()) return "value: expected a number";
      out.value = value->get<float>();
      return ParseOp(c, out.op);
    }
    return "expected one of trigger, bool, int, float";
  }

  // There is no default operator: a missing, non-string or unknown "op" gives the same error.
  static std::string ParseOp(const json& c, ConditionOp& out) {
    static const std::pair<const char*, ConditionOp> kOps[] = {
        {"==", ConditionOp::Equals},         {"!=", ConditionOp::NotEqual},
        {">", ConditionOp::Greater},         {"<", ConditionOp::Less},
        {">=", ConditionOp::GreaterOrEqual}, {"<=", ConditionOp::LessOrEqual},
    };
    auto it = c.find("op");
    if (it != c.end() && it->is_string()) {
      for (const auto& [text, op] : kOps) {
        if (*it == text) {
          out = op;
          return "";
        }
      }
    }
    return "op: expected one of == != > < >= <=";
  }

  // With `anyState`, "from" is not read and out.from stays -1. The layer must already hold its
  // states, as both ends are looked up there.
  std::string ParseTransition(const json& t, const AnimatorLayer& layer, bool anyState,
                              AnimatorTransition& out) {
    if (!t.is_object()) return "expected an object";
    auto stateIndex = [&](const char* key, int& index) -> std::string {
      auto it = t.find(key);
      if (it == t.end() || !it->is_string()) return std::string(key) + ": expected a state name";
      index = layer.FindState(it->get<std::string>());
      return index < 0 ? std::string(key) + ": no state \"" + it->get<std::string>() + "\"" : "";
    };
    if (auto e = stateIndex("to", out.to); !e.empty()) return e;
    if (!anyState) {
      if (auto e = stateIndex("from", out.from); !e.empty()) return e;
    }
    if (auto it = t.find("when"); it != t.end()) {
      if (!it->is_array()) return "when: expected a list of conditions";
      for (const json& c : *it) {
        AnimatorCondition condition;
        if (auto e = ParseCondition(c, condition); !e.empty()) return "when: " + e;
        out.conditions.push_back(condition);
      }
    }
    const std::pair<const char*, float*> numbers[] = {
        {"exitTime", &out.exitTime}, {"duration", &out.duration}, {"offset", &out.offset}};
    // Set before the loop so that it is only a default: a file that gives "duration": 0 still gets
    // an immediate switch, and one that gives none fades for 0.1 seconds.
    out.duration = 0.1f;
    for (const auto& [key, field] : numbers) {
      auto it = t.find(key);
      if (it == t.end()) continue;
      // Only negative numbers are refused. There is no upper limit, so an exitTime of 2.5 is
      // accepted.
      if (!it->is_number() || it->get<float>() < 0) return std::string(key) + ": expected >= 0";
      *field = it->get<float>();
    }
    // Presence decides, not the value: "exitTime": 0 counts as an exit time, while without the key
    // the field still holds 1 and this flag stays false.
    out.hasExitTime = t.contains("exitTime");
    if (!out.hasExitTime && out.conditions.empty()) {
      return "a transition needs conditions (\"when\") or an \"exitTime\"";
    }
    if (auto it = t.find("canTransitionToSelf"); it != t.end()) {
      if (!it->is_boolean()) return "canTransitionToSelf: expected true or false";
      out.canTransitionToSelf = it->get<bool>();
    }
    return "";
  }

  // Appends in file order, which is the order of priority. The first bad entry ends the parse.
  std::string ParseTransitions(const json& list, AnimatorLayer& layer, bool anyState,
                               const char* key) {
    if (!list.is_array()) return std::string(key) + ": expected a list";
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorTransition t;
      if (auto e = ParseTransition(list[i], layer, anyState, t); !e.empty()) {
        return std::string(key) + "[" + std::to_string(i) + "]: " + e;
      }
      (anyState ? layer.anyStateTransitions : layer.transitions).push_back(std::move(t));
    }
    return "";
  }

  // Fills a local layer and appends it only when everything in it has parsed.
  std::string ParseLayer(const json& l) {
    if (!l.is_object()) return "expected an object";
    AnimatorLayer layer;
    // This layer is not in the list yet, so an empty list means it is the first one.
    layer.name = l.value("name", c_.layers.empty() ? "Base" : "");
    if (auto it = l.find("weight"); it != l.end()) {
      if (!it->is_number()) return "weight: expected a number";
      // An out-of-range weight is clamped rather than refused: 1.5 becomes 1.
      layer.weight = std::clamp(it->get<float>(), 0.0f, 1.0f);
    }
    auto states = l.find("states");
    if (states == l.end() || !states->is_array() || states->empty()) {
      return "states: expected a list of states";
    }
    for (const json& s : *states) {
      AnimatorState state;
      if (auto e = ParseState(s, state); !e.empty()) return "states: " + e;
      // Checked before the push, or the state would find itself. A duplicate could not be reached
      // by name, since FindState returns the first match.
      if (layer.FindState(state.name) >= 0) return "states: \"" + state.name + "\" twice";
      layer.states.push_back(std::move(state));
    }
    // Without this key the index stays 0, the first state listed.
    if (auto it = l.find("defaultState"); it != l.end()) {
      layer.defaultState = it->is_string() ? layer.FindState(it->get<std::string>()) : -1;
      if (layer.defaultState < 0) return "defaultState: no such state";
    }
    // Both lists wait until every state is stored, so a transition may name a state that is listed
    // later than its source.
    if (auto it = l.find("anyState"); it != l.end()) {
      if (auto e = ParseTransitions(*it, layer, true, "anyState"); !e.empty()) return e;
    }
    if (auto it = l.find("transitions"); it != l.end()) {
      if (auto e = ParseTransitions(*it, layer, false, "transitions"); !e.empty()) return e;
    }
    c_.layers.push_back(std::move(layer));
    return "";
  }

  // Borrowed from FromBytes, which keeps the controller alive for longer than the parser.
  AnimatorController& c_;
  World* world_;
};

int AnimatorLayer::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The map is keyed by std::string and has no lookup by view, hence the temporary copy.
int AnimatorController::FindParameter(std::string_view name) const {
  auto it = parameterIndex_.find(std::string(name));
  return it == parameterIndex_.end() ? -1 : it->second;
}

const std::vector<std::string>& AnimatorController::Extensions() {
  static const std::vector<std::string> extensions{".json"};
  return extensions;
}

std::shared_ptr<AnimatorController> AnimatorController::FromBytes(std::string bytes,
                                                                  std::string_view path,
                                                                  World* world) {
  // With exceptions switched off, a syntax error yields a discarded value, which is tested before
  // the parser sees it.
  const json root = json::parse(bytes, nullptr, false);
  auto controller = std::make_shared<AnimatorController>();
  const std::string error = root.is_discarded()
                                ? std::string("not valid JSON")
                                : AnimatorControllerParser(*controller, world).Parse(root);
  if (!error.empty()) {
    Log::Error("Animator controller \"" + std::string(path) + "\": " + error);
    return nullptr;
  }
  return controller;
}

}  // namespace engine

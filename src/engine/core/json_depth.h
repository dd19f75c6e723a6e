#pragma once
// How deep a parsed JSON value nests, measured without recursion: copying, printing or converting
// a value recurses once per level, and a template 150,000 levels deep would overflow the stack.
#include <nlohmann/json.hpp>

namespace engine {

// True when `value` has more than `levels` levels of arrays and objects (a scalar has none).
bool JsonDeeperThan(const nlohmann::json& value, int levels);

}  // namespace engine

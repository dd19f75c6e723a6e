/*
 * Measures nesting with its own stack of nodes and depths.
 */
#include "engine/core/json_depth.h"

#include <utility>
#include <vector>

namespace engine {

bool JsonDeeperThan(const nlohmann::json& value, int levels) {
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    // For [[1]] the inner array has depth 1, so 2 levels: too deep for a limit of 1, not 2.
    if (depth + 1 > levels) return true;
    for (const nlohmann::json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace engine

/*
 * Turns alignments into fractions and relative paths into scene objects.
 */
#include "engine/ui/ui_types.h"

#include <string_view>

#include "engine/core/scene_object.h"

namespace engine {

Vec2 AnchorFraction(TextAnchor anchor) {
  // Relies on enum order: MiddleRight is 5, so column 2 gives x 1 and row 1 gives y 0.5.
  const int i = static_cast<int>(anchor);
  const float x = (i % 3) * 0.5f;
  const float y = 1.0f - (i / 3) * 0.5f;
  return {x, y};
}

SceneObject* FindRelative(SceneObject& from, const std::string& path) {
  SceneObject* at = &from;
  std::string_view rest = path;
  while (rest.starts_with("../")) {
    at = at->parent();
    // Climbing above a root fails.
    if (!at) return nullptr;
    rest.remove_prefix(3);
  }
  if (rest == "..") return at->parent();
  if (rest.empty() || rest == ".") return at;
  return at->Find(rest);
}

}  // namespace engine

#pragma once
// What the bot sees of the screens: which widgets a finger could press now, and where.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace autoplay {

// Where a press lands on the widget at `path` (a slash path from the world's roots): the centre
// of its screen rectangle, in pixels with the origin bottom-left. None unless the widget is
// shown, interactable, laid out on a screen canvas and not covered there by another widget.
std::optional<engine::Vec2> PressPoint(engine::World& world, const std::string& path);
std::optional<engine::Vec2> PressPoint(engine::SceneObject& widget);

// Whether the object at `path` exists, is active and is not being destroyed.
bool Shown(engine::World& world, const std::string& path);

// The children of the object at `path` that a finger could press, as paths.
std::vector<std::string> PressableChildren(engine::World& world, const std::string& path);

}  // namespace autoplay

#pragma once
// Small value types of the UI: rectangles, 2D affine matrices, alignment.
#include <glm/mat3x3.hpp>
#include <string>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vec2& p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

// Nine places a text (or a layout group's children) can sit in its rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// 0, 0.5 or 1 along each axis (x: left to right, y: bottom to top).
Vec2 AnchorFraction(TextAnchor anchor);

// A scene object named by a path relative to `from`: "" or "." is `from` itself, each leading
// "../" climbs to the parent. Null when the path leads nowhere.
SceneObject* FindRelative(SceneObject& from, const std::string& path);

}  // namespace engine

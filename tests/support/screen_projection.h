#pragma once
// Where world points land on the screen, through the main camera's lens as the renderer draws
// them: boxes of screen pixels (origin bottom-left) for the layout tests of the screens.
#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/core/math.h"

namespace screen_projection {

struct Box {  // screen pixels, origin bottom-left
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

struct Lens {
  engine::Mat4 viewProj;
  float width, height;
  engine::Vec2 Project(const engine::Vec3& p) const {
    const engine::Vec4 c = viewProj * engine::Vec4(p, 1);
    return {(c.x / c.w + 1) * 0.5f * width, (c.y / c.w + 1) * 0.5f * height};
  }
  // The screen box around world points.
  Box Around(const std::vector<engine::Vec3>& points) const {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec3& p : points) {
      const engine::Vec2 s = Project(p);
      b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
    }
    return b;
  }
  // The screen box of a rectangle of `w` x `h` units about the centre of a world canvas whose
  // object has the matrix `canvas`.
  Box AroundRect(const engine::Mat4& canvas, float w, float h) const {
    std::vector<engine::Vec3> corners;
    for (float x : {-w / 2, w / 2})
      for (float y : {-h / 2, h / 2})
        corners.push_back(engine::Vec3(canvas * engine::Vec4(x, y, 0, 1)));
    return Around(corners);
  }
};

}  // namespace screen_projection

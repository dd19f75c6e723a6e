#pragma once
// One particle as the renderer draws it: a camera-facing square in the world.
#include <string>

#include "engine/core/math.h"

namespace engine {

struct ParticleQuad {
  Vec3 position{0};    // centre, world space
  float size = 1;      // edge length, world units
  float rotation = 0;  // radians, about the view axis
  ColorRGBA color{1, 1, 1, 1};
  std::string texture;    // PNG resource path; empty: a soft round dot
  bool additive = false;  // glows: adds light instead of covering
};

}  // namespace engine

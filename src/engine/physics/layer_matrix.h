#pragma once
// Which physics layers collide with which: a symmetric 32 x 32 table, everything colliding
// unless the project settings ("ProjectSettings/Physics") say otherwise.
//
//   { "gravity": [0, -9.81, 0],
//     "ignoreCollisions": [[8, 8], ...],   // pairs of layers that never touch
//     "collidesOnlyWith": {"11": [8, 9]},  // a layer that touches these layers and no others
//     ... }                                // other keys (layer names, notes) are for people
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class LayerMatrix {
 public:
  // Everything collides.
  LayerMatrix();

  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collides);
  // The layers that `layer` collides with, as a bit mask.
  uint32_t MaskOf(int layer) const { return rows_[layer & 31]; }

 private:
  std::array<uint32_t, 32> rows_;
};

struct PhysicsSettings {
  LayerMatrix layers;
  Vec3 gravity{0, -9.81f, 0};

  // Reads the settings; a malformed entry is logged and skipped.
  static PhysicsSettings FromJson(const nlohmann::json& json, std::string_view source);
  // The project's settings from the resource tree; defaults (and an error line) when missing.
  static PhysicsSettings Load(std::string_view resourcePath = "ProjectSettings/Physics");
};

}  // namespace engine
